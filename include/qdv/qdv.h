// Everything a program of the kit calls (C++): the records and codes, the graphics
// procedures, the services beside them, and the entry that runs the program. C programs
// include <qdv/qdv_c.h> instead.
#pragma once

#include <qdv/graph.h>
#include <qdv/names.h>
#include <qdv/records.h>
#include <qdv/run.h>
#include <qdv/system.h>
