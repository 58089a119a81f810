// The CDFG library in one include: graph, vocabulary, chain building, the
// binary file and the text dump.
#pragma once

#include "cdfg/cdfg_file.h"
#include "cdfg/chain_builder.h"
#include "cdfg/dump.h"
#include "cdfg/graph.h"
#include "cdfg/vocabulary.h"
