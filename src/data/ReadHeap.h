#pragma once

// A read frees and takes again blocks of some hundred kilobytes many times over: the server's rows a
// block at a time, a recordset's columns as they grow. The C library gives the top of its heap back to
// the system at each such free and takes it back page by page at the next block, which costs a long
// read about a sixth of its time. Called once at start, before the first read: the program keeps a few
// megabytes of freed heap at hand instead.
void keepHeapForReads();
