/*
 * Keeps the one process-wide queue of seasons; popping an empty queue does nothing.
 */
#include "online/dl_object.h"

DLObject& DLObject::shared() {
    static DLObject instance;
    return instance;
}

void DLObject::popFront() {
    if (!_downloadList.empty()) _downloadList.erase(_downloadList.begin());
}
