// What cppcheck needs of Emscripten's headers to read the web's files: the
// macro that holds a function's JavaScript, which it cannot parse, read as
// the function's declaration.
#define EM_JS(ret, name, params, ...) ret name params;
#define EMSCRIPTEN_KEEPALIVE
