#pragma once
// CUpdateTarget: what the subscription table delivers pushed messages to, so that the cache
// knows the windows it serves only as targets. A frame is one; the table calls it once a
// message, through this one virtual call.

class CBaseFrame;
class CBaseMsg;

class CUpdateTarget {
 public:
  // A message pushed for a key and type the target registered for; the context is the quote
  // record for quote messages, the receiving connection otherwise. The message stays the
  // sender's.
  virtual void OnUpdateMsg(CBaseMsg* msg, void* context) = 0;
  // The window the table's own requests name as their sender when it lets the target go.
  virtual CBaseFrame* TargetFrame() = 0;
  // The number that names the target on the wire.
  virtual int TargetWireId() const = 0;

 protected:
  CUpdateTarget() = default;
  CUpdateTarget(const CUpdateTarget&) = default;
  CUpdateTarget& operator=(const CUpdateTarget&) = default;
  ~CUpdateTarget() = default;
};
