#pragma once
// The bytes of a message or record as it lies in memory (all of it), and as it is sent (its
// message length's worth), for comparison with the bytes a test writes out.
#include <cstddef>
#include <string>

template <class T>
std::string Bytes(const T& message) {
    return std::string(reinterpret_cast<const char*>(&message), sizeof(T));
}

template <class T>
std::string Sent(const T& message) {
    return std::string(reinterpret_cast<const char*>(&message),
                       static_cast<std::size_t>(message.GetMsgLength()));
}
