/*
 * Runs a client connection as a participant of the event loop. ProcessInput connects when needed
 * and then reads messages, while ProcessOutput flushes the outgoing buffer. Connects and
 * disconnects become records in the notification buffer, and pending_ marks one that the loop has
 * yet to collect. While it is set, input answers 7 and an event registered for input sends
 * nothing, until GetNotification clears it. The input and output buffers share one socket, which
 * the event owns.
 */
#include "net/MEventActiveTcpSocket.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "fields/MControlFunction.h"
#include "fields/MTControlFunction.h"
#include "net/MComVectorMessageBase.h"
#include "net/MEventMediator.h"
#include "net/MEventSocketSelect.h"
#include "net/MSocket.h"
#include "net/MSocketBufferingIn.h"
#include "net/MSocketBufferingOut.h"

namespace {

// After leading white space, a number from 1 to 65,535, or digits followed by '#'.
bool IsUsableService(const std::string& service) {
    std::size_t i = 0;
    while (i < service.size() && std::isspace(static_cast<unsigned char>(service[i]))) ++i;
    std::size_t digits = i;
    long value = 0;
    while (digits < service.size() && std::isdigit(static_cast<unsigned char>(service[digits]))) {
        // The value stops growing once above 65,535, so a long run of digits cannot overflow it:
        // "70000" stays at 70000 and is refused.
        if (value <= 65535) value = value * 10 + (service[digits] - '0');
        ++digits;
    }
    if (digits < service.size() && service[digits] == '#') return true;
    return digits > i && value >= 1 && value <= 65535;
}

void CopyPaddedText(char* target, std::size_t width, const char* text) {
    // The 21 characters of the connect label get 3 blanks in a width of 24, and the 26 of the
    // disconnect label are cut to 24. No terminating zero is written.
    const std::size_t length = std::min(width, std::strlen(text));
    std::memcpy(target, text, length);
    std::memset(target + length, ' ', width - length);
}

}  // namespace

std::string MEventActiveTcpSocket::ControlTriggerDisconnect::Execute() {
    event_.Disconnect();
    return event_.GetSocketText() + " Disconnected";
}

MEventActiveTcpSocket::MEventActiveTcpSocket(int32_t id, MEventMediator* mediator, MSocketBufferingIn* input,
                                             MSocketBufferingOut* output, MEventSocketSelect* listener,
                                             const MSocketAddressList* addresses, bool registerOutput,
                                             bool registerInput)
    : MEvent(id, mediator), trigger_(*this), input_(input), output_(output) {
    SetKeepsData(true);
    // Only the first address's service decides whether the event joins the loop. An event left out
    // still gets its socket, name and controls.
    if (addresses && !addresses->empty() && IsUsableService((*addresses)[0].GetService().ToString()) &&
        mediator) {
        if (registerOutput) mediator->AddOutputEvent(this);
        if (registerInput) {
            mediator->AddInputEvent(this);
            // Remembered because it later decides who connects and whether anyone will collect a
            // pending notification.
            registeredForInput_ = 1;
        }
    }
    AddControl(new MControlFunction("Disconnect", &trigger_));
    if (addresses) addresses_ = std::make_unique<MSocketAddressList>(*addresses);
    if (listener) {
        inputSet_ = listener->GetInputSet();
        outputSet_ = listener->GetOutputSet();
    }
    // A socket already held by a buffer counts as connected and passes into this event's
    // ownership. Otherwise a new one is given to both buffers.
    MSocket* existing = input_ ? input_->GetSocket() : (output_ ? output_->GetSocket() : nullptr);
    if (existing) {
        socket_.reset(existing);
        SetConnected(1);
    } else {
        socket_ = std::make_unique<MSocket>();
        if (input_) input_->SetSocket(socket_.get());
        if (output_) output_->SetSocket(socket_.get());
        SetConnected(0);
    }
    // Replaces the "Event_" name that the base constructor registered.
    SetName("Client#" + std::to_string(id));
    if (input_) input_->AddDescriptionControl(*this);
    if (output_ && output_->GetVector()) {
        AddControl(new MTControlFunction<MComVectorMessageBase>(output_->GetVector(), "com", nullptr));
    }
}

MEventActiveTcpSocket::~MEventActiveTcpSocket() {
    Disconnect();
    MEventMediator* mediator = GetMediator();
    if (mediator) {
        mediator->RemoveInputEvent(this);
        mediator->RemoveOutputEvent(this);
    }
    // The buffers hold the socket's raw pointer, so they go before the socket does.
    input_.reset();
    output_.reset();
    socket_.reset();
}

int32_t MEventActiveTcpSocket::ProcessInput(bool block) {
    // Repeats 7 on each pass until GetNotification is called, so no message is read ahead of the
    // notification.
    if (pending_) return 7;
    if (IsConnected()) return input_ ? ReadMessage() : 0;
    if (!addresses_) return 1;
    Connect(block);
    return IsConnected() ? NotifyConnected(0) : 0;
}

int32_t MEventActiveTcpSocket::ReadMessage() {
    message_ = input_->ReadMessage(&messageLength_, inputSet_);
    if (messageLength_ == -1) {
        Disconnect();
        // Disconnect has already written a record and left it pending. Writing it again with
        // reason 0 clears pending_, so the 7 returned here announces it once instead of again on
        // the next pass.
        return NotifyDisconnected(0);
    }
    return message_ ? 3 : 0;
}

int32_t MEventActiveTcpSocket::ProcessOutput(MEventRecorder* recorder) {
    if (pending_) {
        // Output waits until the input side has had its notification collected. An event not
        // registered for input has no such side, so its mark is simply dropped below.
        if (registeredForInput_) return 0;
        pending_ = 0;
    }
    if (!IsConnected()) {
        // An event registered for input leaves connecting to ProcessInput. Only an output-only
        // event whose buffer asks for it connects here.
        if (registeredForInput_) return 0;
        if (!output_ || !output_->IsConnectOnOutput()) return 0;
        if (!addresses_) return 1;
        Connect(true);
        if (IsConnected()) NotifyConnected(1);
        return 0;
    }
    if (!output_) return 0;
    const int result = output_->Flush(recorder, GetId());
    if (result < 0) {
        Disconnect();
        // Reason 1 leaves the record pending, since this method's result cannot announce it; the
        // next ProcessInput does.
        NotifyDisconnected(1);
        return 0;
    }
    return result > 0 ? 2 : 0;
}

const char* MEventActiveTcpSocket::GetInputMessage(int32_t& length) {
    length = messageLength_;
    return message_;
}

const char* MEventActiveTcpSocket::GetNotification(int32_t& length) {
    pending_ = 0;
    // Activity 2 lasted only for this collection, so the event now becomes fully inactive.
    if (GetActivity() == 2) SetActivity(0);
    return MEvent::GetNotification(length);
}

bool MEventActiveTcpSocket::Disconnect() {
    if (!IsConnected()) return true;
    // The record is written before the close, while the socket is still connected to the address
    // it names.
    NotifyDisconnected(1);
    // Out of both sets while the handle is still valid.
    if (inputSet_) inputSet_->RemoveSocket(socket_.get());
    if (outputSet_ && output_) outputSet_->RemoveSocket(socket_.get());
    inSets_ = 0;
    if (input_) input_->Close();
    if (output_) {
        output_->Close();
        if (output_->GetVector()) output_->GetVector()->SetConnected(false, GetId());
    }
    SetConnected(0);
    return true;
}

void MEventActiveTcpSocket::SetActive(bool active) {
    if (active) {
        failures_.clear();
        if (addresses_) {
            // Only prepares the addresses and starts their lookups; the connection itself is made
            // by a later pass.
            addresses_->Reset();
            addresses_->StartLookups();
        }
        SetActivity(1);
        return;
    }
    Disconnect();
    // Disconnect may just have set pending_. Activity 2 then keeps the event open for collecting
    // that record, and GetNotification turns it to 0.
    SetActivity(registeredForInput_ && pending_ ? 2 : 0);
}

bool MEventActiveTcpSocket::Connect(bool block) {
    if (output_) {
        // Drops what was left for the previous connection, so that it does not go out on the new
        // one.
        output_->ClearControlMessages();
        output_->ResetBuffer();
    }
    // A running lookup is not a failed attempt: nothing is recorded and a later pass tries again.
    if (!addresses_ || IsLookingUp()) return false;
    MSocketAddress& address = addresses_->GetCurrent();
    socket_->SetReport(address.GetReport());
    const bool connected =
        input_ ? input_->Connect(&address, nullptr) : (output_ ? output_->Connect(&address, nullptr) : false);
    if (!connected) {
        address.SetReport(false);
        // One slot for each address, empty until that address fails. A missing reason is replaced
        // by a text because an empty slot would read as not yet tried.
        failures_.resize(addresses_->size());
        const std::string& reason = socket_->GetConnectFailure();
        failures_[addresses_->GetCurrentIndex()] = reason.empty() ? "no connection" : reason;
        return false;
    }
    failures_.clear();
    addresses_->OnConnected();
    socket_->SetReport(true);
    SetConnected(1);
    if (input_) EnterSets();
    if (output_ && output_->GetVector()) output_->GetVector()->SetConnected(true, GetId());
    MEventSocketSelect::SetPollAgain(true);
    return true;
}

void MEventActiveTcpSocket::EnterSets() {
    if (inputSet_) inputSet_->AddSocket(socket_.get());
    if (output_ && outputSet_) outputSet_->AddSocket(socket_.get());
    inSets_ = 1;
}

bool MEventActiveTcpSocket::IsLookingUp() {
    // Calls CollectLookups each time, so asking is also what takes the lookups forward.
    return addresses_ && addresses_->CollectLookups();
}

bool MEventActiveTcpSocket::HasEveryAddressFailed() const {
    // With two addresses, one failure gives one filled and one empty slot, so false; the second
    // failure makes it true. After a connection the list is empty, its size 0 differs from 2, and
    // the answer is false again.
    return addresses_ && !addresses_->empty() && failures_.size() == addresses_->size() &&
           std::none_of(failures_.begin(), failures_.end(), [](const std::string& f) { return f.empty(); });
}

uint32_t MEventActiveTcpSocket::EnableReports() {
    return addresses_ ? addresses_->EnableReports() : 0;
}

int32_t MEventActiveTcpSocket::NotifyConnected(uint8_t reason) {
    // Connect has normally entered the sets already, and inSets_ keeps the socket from being added
    // twice.
    if (!inSets_ && input_) EnterSets();
    return WriteRecord('C', reason);
}

int32_t MEventActiveTcpSocket::NotifyDisconnected(uint8_t reason) {
    return WriteRecord('D', reason);
}

int32_t MEventActiveTcpSocket::WriteRecord(char kind, uint8_t reason) {
    const MSocketAddress* remote = socket_->GetRemoteAddress();
    // An address with reporting off produces no record and leaves pending_ as it was.
    if (remote && !remote->GetReport()) return 0;
    char* record = GetNotificationBuffer();
    record[0] = kind;
    CopyPaddedText(record + 1, 24, kind == 'C' ? "Connect to address : " : "Disconnect from address : ");
    // Layout: kind at 0, label at 1 to 24, host from 25, port from 57, protocol from 62,
    // connection number from 65.
    socket_->GetConnectionInfo(record + 25, record + 57, record + 62);
    if (kind == 'C') std::memset(connectionNumber_, '0', sizeof(connectionNumber_));
    std::memcpy(record + 65, connectionNumber_, sizeof(connectionNumber_));
    // Reason 0 means the caller returns the 7 itself; reason 1 leaves the record for a later
    // ProcessInput to announce.
    pending_ = reason;
    SetNotification(record, kRecordLength);
    return 7;
}

void MEventActiveTcpSocket::AddControlMessage(const char* data, int length) {
    if (output_) output_->AddControlMessage(data, length);
}

const char* MEventActiveTcpSocket::GetConnectionInfo(char* port, char* protocol, char* host) const {
    const MSocket* socket =
        socket_ ? socket_.get()
                : (input_ && input_->GetSocket() ? input_->GetSocket()
                                                 : (output_ ? output_->GetSocket() : nullptr));
    // The socket takes host, port and protocol in that order, unlike this method's own parameters.
    return socket ? socket->GetConnectionInfo(host, port, protocol) : nullptr;
}

std::string MEventActiveTcpSocket::GetSocketText() const {
    const MSocket* socket =
        socket_ ? socket_.get()
                : (input_ && input_->GetSocket() ? input_->GetSocket()
                                                 : (output_ ? output_->GetSocket() : nullptr));
    return socket ? socket->DescribeAddresses() : "No Client";
}
