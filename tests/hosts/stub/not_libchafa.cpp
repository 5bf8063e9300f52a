// A shared library named as libchafa that has none of libchafa's functions: found first
// through LD_LIBRARY_PATH, it loads, and the terminal's loader finds its functions missing.
extern "C" int qdv_not_libchafa() { return 0; }
