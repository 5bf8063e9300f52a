// qdvdemo: its own program on the entry that runs every program of the kit (kit/entry.h).
#include "kit/entry.h"

int main(int argc, char** argv) { return qdv::RunEntry(argc, argv, nullptr, qdv::ProgramText{}); }
