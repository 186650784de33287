// The browser's SDL (Emscripten's) brings Emscripten's whole file system
// onto every page, whether the program touches a file or not: some 43 KB of
// script, and its start, on the page's thread, before the first frame. Here
// the file system comes with what uses it instead: the C library's files
// (fopen, C++'s file streams; printf alone needs none) and SDL's own
// loading of images and sounds ask for it themselves, and so, from here
// on, does every function of Emscripten's that reaches into it without
// saying so (such as emscripten_run_preload_plugins), which SDL's bringing
// it used to cover.
// A program's own script that uses it (EM_JS, EM_ASM, a file package loaded
// on its own) links with -sFORCE_FILESYSTEM=1, as on any Emscripten page.
(function () {
  var library = LibraryManager.library;
  library['$SDL__deps'] = library['$SDL__deps'].filter(function (dep) { return dep != '$FS'; });
  for (var name in library) {
    if (typeof library[name] != 'function' || !/\bFS\./.test(library[name].toString())) continue;
    var deps = library[name + '__deps'] || (library[name + '__deps'] = []);
    if (deps.indexOf('$FS') < 0) deps.push('$FS');
  }
})();
