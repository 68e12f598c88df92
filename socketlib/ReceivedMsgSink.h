#pragma once
// Where a worker connection puts what it receives: the program's received-message queue. The
// worker calls it on its own thread, holding none of the connection's locks.

#include <memory>
#include <vector>

class CBaseMsg;
class CSocketThread;

class CReceivedMsgSink {
 public:
  // How full the queue is. Past its limit (Full) a worker stops reading until it has room again;
  // past a longer limit (Overflow), reached only when many workers fill it at once, the worker
  // that finds it so drops its connection.
  enum class Room { Free, Full, Overflow };

  virtual ~CReceivedMsgSink() = default;
  // Any thread.
  virtual Room GetRoom() { return Room::Free; }
  // The worker's, for each complete frame before it is cut: the empty object a frame of type
  // `msgType` is read into, or null for the generic message. A queue that makes a busy type its
  // class on the worker anyway (PrepareReceivedMsg) saves the generic message and its
  // conversion; the object must take the frame exactly as a generic message would.
  virtual std::unique_ptr<CBaseMsg> NewReceivedMsg(int msgType);
  // The worker's, for each message as its frame is cut and before it waits with the rest of the
  // read for QueueReceivedMsgs: work a queue does on what it takes (decoding) is done here, while
  // the frame and the message are still in the worker's cache. May replace the message.
  virtual void PrepareReceivedMsg(std::unique_ptr<CBaseMsg>& msg) { (void)msg; }
  // NewReceivedMsg and PrepareReceivedMsg as plain functions, for a sink whose versions need
  // nothing of the sink object: the worker asks for them once per read and calls them for each
  // frame without a virtual call. Where one is null the virtual function is called instead. A
  // sink that gives them must give the same results by them as by its virtual functions.
  struct SReaderHooks {
    // A new object that the caller owns, or null for the generic message.
    CBaseMsg* (*make)(int msgType) = nullptr;
    void (*prepare)(std::unique_ptr<CBaseMsg>& msg) = nullptr;
  };
  virtual SReaderHooks ReaderHooks() { return {}; }
  // Takes the message and the connection it came from. Returns how many entries the queue holds
  // now: 1 means it was empty, and the connection then tells its owner window.
  virtual int QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread* from) = 0;
  // Takes every message of `msgs` in order (leaving it empty), as a worker cut them from one
  // read. True when the queue was empty before they went in: the connection then tells its owner
  // window, once, after all of them are in. A queue that can take them under one taking of its
  // locks overrides this; here they go one at a time.
  virtual bool QueueReceivedMsgs(std::vector<std::unique_ptr<CBaseMsg>>& msgs, CSocketThread* from);
};
