#pragma once
// Trade points: a table the server keeps of symbols with a price, a label, two classification
// texts, a note and the server's record id (CEpItem). The list request (85) and reply (86) read
// the table, the maintenance request (88) adds ('A'), changes ('C') or deletes ('D') one entry or
// clears the table ('X'), the server answers with the maintenance reply (89) and broadcasts each
// change as an update (87).
//
// These bodies are binary: behind the text routing part comes a mask-length byte, the presence
// mask and the present fields in bit order (texts as a length byte and the bytes, prices as
// scaled 32-bit integers, integers little-endian). The bodies begin where the reasons would
// stand, so a message of this family carries none: an encoder with reasons set fails.
// Decoders check every length and count against the frame and fail on a short body.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/BinCode.h"
#include "platform/base/String.h"

constexpr int kEpDefaultPriceDisplay = 14;  // ten-thousandths

class CEpItem {
 public:
  // The longest item, its length prefix included.
  static constexpr std::size_t kMaxItemBytes = 256;

  CEpItem() = default;
  CEpItem(const CEpItem& other) = default;
  CEpItem& operator=(const CEpItem& other) = default;
  virtual ~CEpItem() = default;

  void Clear();
  // Appends the item's wire form with its price under `priceDisplay`; the bytes appended, or -1
  // (nothing appended) when the item does not fit its 256 bytes.
  int OrvEncode(CString& out, int priceDisplay) const;
  // Reads the item at `data`, of which `available` bytes were received; the item's length, by
  // which the caller moves on, or -1 when the item runs past what was received.
  int OrvDecode(const char* data, std::size_t available, int priceDisplay);

  CString Sym;
  double Price = 0;
  CString Label;
  CString Class1;
  CString Class2;
  CString Note;
  int RecordId = 0;  // the server's key of the entry
};

class CEpListRqstMsg : public CBaseMsg {
 public:
  // A binary body.
  CEpListRqstMsg();
  explicit CEpListRqstMsg(CBaseMsg* received);
  CEpListRqstMsg(const CEpListRqstMsg& other) = default;
  CEpListRqstMsg& operator=(const CEpListRqstMsg& other) = default;
  ~CEpListRqstMsg() override = default;

  void Clear() {}
  // An empty object name becomes "-EP-"; the body is an empty mask.
  bool OrvEncode(CString& out) override;
  // Reads nothing and succeeds.
  bool OrvDecode() override;
};

class CEpListRplyMsg : public CBaseMsg {
 public:
  static constexpr std::size_t kMaxItems = 65535;

  // Compressed by default.
  CEpListRplyMsg();
  explicit CEpListRplyMsg(CBaseMsg* received);
  ~CEpListRplyMsg() override = default;

  // PriceDisplay back to 14, the list emptied.
  void Clear();
  // Compressed when Compressed is set; an empty body clears it. Fails for more than 65535 items,
  // an item over 256 bytes, a PriceDisplay that is not a byte, or reasons set.
  bool OrvEncode(CString& out) override;
  // Inflates a compressed body first and fails when it does not inflate to its announced
  // length; fails on a body shorter than its count and item lengths say.
  bool OrvDecode() override;

  // The reply takes `item` over.
  void AddItem(std::unique_ptr<CEpItem> item);

  int PriceDisplay = kEpDefaultPriceDisplay;
  std::vector<std::unique_ptr<CEpItem>> Items;
};

// The update and the maintenance request carry one entry with its action; they differ in when
// PriceDisplay travels, which code the price uses, compression and their size limit.
class CEpEntryMsg : public CBaseMsg {
 public:
  CEpEntryMsg(const CEpEntryMsg& other) = default;
  CEpEntryMsg& operator=(const CEpEntryMsg& other) = default;
  ~CEpEntryMsg() override = default;

  void Clear();

  int PriceDisplay = kEpDefaultPriceDisplay;
  char Action = 0;
  CString Sym;
  double Price = 0;
  CString Label;
  CString Class1;
  CString Class2;
  CString Note;
  int RecordId = 0;

 protected:
  // How a class of the family writes the entry.
  struct Form {
    bool priceByDisplay;  // the price is scaled by PriceDisplay, else always by 14
    bool compressible;    // compressed when Compressed is set, inflated when received so
    std::size_t maxBody;  // bytes
  };

  explicit CEpEntryMsg(MsgTypes type);
  explicit CEpEntryMsg(CBaseMsg* received);

  bool EncodeEntry(CString& out, const Form& form, bool sendDisplay);
  bool DecodeEntry(const Form& form);
};

class CEpUpdateMsg : public CEpEntryMsg {
 public:
  // A binary body.
  CEpUpdateMsg();
  explicit CEpUpdateMsg(CBaseMsg* received);

  // An empty object name becomes "-EP-". PriceDisplay travels when not 0, and with any price,
  // since the receiver would otherwise read the price under 14. Compressed when Compressed is
  // set. Fails for a body over 256 bytes, a PriceDisplay that is not a byte, or reasons set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CEpMaintRqstMsg : public CEpEntryMsg {
 public:
  // A binary body.
  CEpMaintRqstMsg();
  explicit CEpMaintRqstMsg(CBaseMsg* received);

  // An empty object name becomes "-EP-". PriceDisplay travels when not 14, but the price is
  // always in ten-thousandths. Never compressed. Fails for a body over 128 bytes, a
  // PriceDisplay that is not a byte, or reasons set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CEpMaintRplyMsg : public CBaseMsg {
 public:
  // A binary body.
  CEpMaintRplyMsg();
  explicit CEpMaintRplyMsg(CBaseMsg* received);
  CEpMaintRplyMsg(const CEpMaintRplyMsg& other) = default;
  CEpMaintRplyMsg& operator=(const CEpMaintRplyMsg& other) = default;
  ~CEpMaintRplyMsg() override = default;

  void Clear();
  // Result travels as its low byte. Fails with reasons set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Result = 0;
  char Action = 0;
};
