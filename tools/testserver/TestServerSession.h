#pragma once
// One connection of the test server, as its thread serves it: the bytes read and those waiting to
// go, the login, and where its initial load stands. Server thread only.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/TestServer.h"

namespace testserver {

using Clock = std::chrono::steady_clock;

struct TestServer::Session {
    int fd = -1;
    int id = 0;
    // Closes the connection at once; the server drops the session after its pass.
    void Close() {
        ::close(fd);
        fd = -1;
    }
    // The bytes read: those not yet handled are at most Options::queueBound (TestServer::ReadRoom),
    // the connection read no further meanwhile.
    std::string in;
    // Bytes of in already handled: they are dropped once all or a megabyte were, so that a pass
    // that handles a few messages of a long read moves none of the rest.
    std::size_t inTaken = 0;
    // The client closed the connection: its last messages, read with the end of the stream, are
    // handled before the session closes (while it is held, it closes at once: no answer can go).
    bool ended = false;
    // Whole messages wait beyond what one pass handles: the next pass comes at once, and reading
    // pauses until they are handled, so that one client's burst holds neither the others nor its
    // own answers.
    bool backlog = false;
    // A historical answer that goes a part at a time, as the socket takes it: the session's later
    // messages wait for its end, so that their answers follow it.
    std::optional<HistoricalAnswer> answer;
    // The answers waiting unsent reached the bound (Options::queueBound): the session's messages,
    // read or not, wait until its client has read enough of them, and nothing more is read from
    // it meanwhile but its connection's failure. Apart from backlog, which is the server's own work
    // and calls the next pass at once: a held session waits for its client.
    bool held = false;
    std::string out;
    std::size_t outSent = 0;  // bytes of out already sent; they are dropped once all or a megabyte went
    // Bytes that go before out: pieces of texts the session owns or of blocks the server shares
    // (a record load), sent in order.
    std::deque<std::string> pieceTexts;
    std::vector<std::pair<const char*, std::size_t>> pieces;
    std::size_t nextPiece = 0;
    std::size_t pieceSent = 0;
    std::size_t piecesLeft = 0;  // bytes of the pieces not yet sent
    bool HasOutput() const { return !out.empty() || nextPiece < pieces.size() || streaming || answer; }
    // The bytes queued and not yet sent.
    std::size_t Unsent() const { return out.size() - outSent + piecesLeft; }
    void AddPiece(std::string text) {
        pieceTexts.push_back(std::move(text));
        AddSharedPiece(pieceTexts.back().data(), pieceTexts.back().size());
    }
    // A piece of bytes that the server keeps while the session lives.
    void AddSharedPiece(const char* data, std::size_t size) {
        pieces.emplace_back(data, size);
        piecesLeft += size;
    }
    bool loggedIn = false;
    std::string user;
    bool loading = false;
    bool loaded = false;  // heartbeats run once the initial load ended
    bool endHeld = false;
    bool closeAfterFlush = false;
    // A user disconnection whose acknowledgment the server holds back (HoldDisconnection).
    bool disconnectionHeld = false;
    // Fallen silent (GoSilent): nothing is applied or sent; what arrives is read and recorded.
    bool silent = false;
    Clock::time_point nextHeartbeat;
    // A kept-going load: when its last records went.
    Clock::time_point lastEndlessRecords;
    // A generated load streams its accounts, then its positions, as the socket takes them. Each
    // part resumes after the key of the last record sent, looked up afresh: another session's
    // command may have erased that record meanwhile.
    bool streaming = false;
    bool streamingPositions = false;
    bool streamedAny = false;  // of the records of the kind now streamed
    std::string streamedKey;
    // The load waits for the generated data set to be complete.
    bool waitingForData = false;
};

}  // namespace testserver
