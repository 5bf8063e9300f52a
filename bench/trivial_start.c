/* The least a program can start with: the C library alone. programs_bench runs it by turns
   with qdvdemo, so that their difference is what qdvdemo's own start costs. */
int main(void) { return 0; }
