#include "cdfg/chain_builder.h"

namespace cdfg {

int ChainBuilder::append(NodeId first) {
    if (first == 0) return 0;
    NodeId last = graph_.chain_last(first);
    if (last == 0) return -1;
    if (head_ == 0) {
        head_ = first;
        tail_ = last;
        return 0;
    }
    // A piece that ends in our own tail already belongs to this chain.
    if (last == tail_ || graph_.link(tail_, first) != 0) return -1;
    tail_ = last;
    return 0;
}

}  // namespace cdfg
