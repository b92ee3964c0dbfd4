/*
 * Adds to the timed client connection a record of the connections made and the removal of unsent
 * messages when a connection ends. Connect and Disconnect leave the work and the return value to
 * the base class and judge by IsConnected.
 */
#include "session/ClientEvent.h"

#include "fields/MTimeDuration.h"
#include "net/MEventMediatorLegacy.h"
#include "net/MSocketBufferingOut.h"

ClientEvent::ClientEvent(int32_t id, MEventMediatorLegacy& mediator, MSocketBufferingIn* input,
                         MSocketBufferingOut* output, const MSocketAddressList& addresses,
                         const MTimeDuration& spacing)
    : MEventActiveTcpSocketWithTime(id, &mediator, input, output, mediator.GetWaiter(), &addresses, true,
                                    true, &spacing, false) {}

bool ClientEvent::Connect(bool block) {
    const bool result = MEventActiveTcpSocketWithTime::Connect(block);
    // The state after the attempt decides, not the returned result.
    if (IsConnected()) {
        hasConnected_ = true;
        ++connectionCount_;
    }
    return result;
}

bool ClientEvent::Disconnect() {
    // Read before the base class disconnects. Messages queued while there was no connection are
    // therefore kept by a Disconnect.
    const bool wasConnected = IsConnected();
    const bool result = MEventActiveTcpSocketWithTime::Disconnect();
    MSocketBufferingOut* output = GetOutputBuffering();
    MComVectorMessageMaster* queue = output ? output->GetVector() : nullptr;
    // The unsent messages are the last ones of the queue.
    if (wasConnected && queue) queue->RemoveLast(int(queue->GetCount() - queue->GetNextToSend()));
    return result;
}
