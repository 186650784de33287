// What a hook throws (a C++ exception, a trap of the WebAssembly, an error
// of the browser's SDL or of Emscripten's GL emulation, such as its
// "unsupported immediate mode 9") ends the program as abort() does: the
// page's onAbort shows the text, the loop draws no further frame, and the
// console has it too. Emscripten's own handling only throws it on to the
// browser, which tells the console alone, and leaves the page as it was.
mergeInto(LibraryManager.library, {
  $handleException: function (e) {
    // The runtime's own ways out of a call: exit() and the unwinding to the
    // browser's event loop.
    if (e instanceof ExitStatus || e == 'unwind') return EXITSTATUS;
    // An abort of its own (C's abort(), an assertion of Emscripten's) has
    // been told already: it goes on to the console alone.
    if (ABORT) throw e;
    var text = String(e);
    // A C++ exception arrives as the address of the thrown object: its
    // type's name is what there is to tell of it.
    if (typeof e == 'number' && typeof ExceptionInfo == 'function') {
      var type = new ExceptionInfo(e).get_type();
      // A std::type_info: its table, then its (mangled) name.
      var name = type ? ' (' + UTF8ToString(HEAPU32[(type + 4) >> 2]) + ')' : '';
      text = 'an uncaught C++ exception' + name;
    }
    abort(text);
  }
});
