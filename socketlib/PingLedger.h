#pragma once
// CPingLedger: tells the answer to one of our keep-alives from the peer's own keep-alive. Every
// ping is the same 16 bytes, and an echo is a ping too: an end that echoed every ping would
// answer the peer's answers, and two such ends would ping each other for as long as they stay
// connected. An end notes each keep-alive it sends; a ping that arrives while one of them is
// unanswered is its answer and goes no further, any other ping is the peer's and is echoed once.
// Answers come in the order the keep-alives went, so a count is all it takes.

class CPingLedger {
 public:
  void NoteSent() { ++m_unanswered; }
  // Whether a ping just received is the peer's own, to be echoed; false when it answers ours.
  bool IsPeersOwn() { return TakePeersOwn(1) == 1; }
  // Of `received` pings in a row, how many are the peer's own: the first ones answer ours.
  int TakePeersOwn(int received) {
    const int answers = received < m_unanswered ? received : m_unanswered;
    m_unanswered -= answers;
    return received - answers;
  }
  // A new connection owes nothing.
  void Clear() { m_unanswered = 0; }

 private:
  int m_unanswered = 0;
};
