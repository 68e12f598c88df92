/*
 * Carries a login with its settings and a list of login servers, and offers two log forms that
 * mask the password field. The single fields go through one table; the servers are list items,
 * which OrvEncode writes after the fields and OrvDecode picks out by tag. FormatLog renders the
 * members, while MaskPassword works on a finished frame without decoding it into a message.
 */
#include "msglib/marketdata/LoginMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CLoginMsg> kLoginFields = {
    Field(MsgTags::Pid, &CLoginMsg::Pid),
    Field(MsgTags::Password, &CLoginMsg::Password),
    Field(MsgTags::ProcessType, &CLoginMsg::ProcessType),
    Field(MsgTags::LocalHostName, &CLoginMsg::LocalHostName),
    Field(MsgTags::LocalIp, &CLoginMsg::LocalIp),
    Field(MsgTags::LocalPort, &CLoginMsg::LocalPort),
    Field(MsgTags::Chart, &CLoginMsg::Chart),
    Field(MsgTags::QuoteProvider, &CLoginMsg::QuoteProvider),
    Field(MsgTags::StationType, &CLoginMsg::StationType),
    Field(MsgTags::AllowAcctMaint, &CLoginMsg::AllowAcctMaint).Read(FlagRead::EqualsOne),
    Field(MsgTags::Time, &CLoginMsg::Time),
    Field(MsgTags::PriorTradingDate, &CLoginMsg::PriorTradingDate),
    Field(MsgTags::Text, &CLoginMsg::Text),
    Field(MsgTags::Version, &CLoginMsg::Version),
    Field(MsgTags::SuperUser, &CLoginMsg::SuperUser),
    Field(MsgTags::IniDataXch, &CLoginMsg::IniDataXch),
    Field(MsgTags::QcsIp, &CLoginMsg::QcsIp),
    Field(MsgTags::ReplaceLogin, &CLoginMsg::ReplaceLogin),
    Field(MsgTags::LoginFlags, &CLoginMsg::LoginFlags),
    Field(MsgTags::Brand, &CLoginMsg::Brand),
    Field(MsgTags::MarketOpenTime, &CLoginMsg::MarketOpenTime),
    Field(MsgTags::MarketCloseTime, &CLoginMsg::MarketCloseTime),
    Field(MsgTags::Flags, &CLoginMsg::Flags),
    Field(MsgTags::Text1, &CLoginMsg::Text1),
    Field(MsgTags::SettlementDate, &CLoginMsg::SettlementDate),
    Field(MsgTags::Features, &CLoginMsg::Features).SignedBits(),
    Field(MsgTags::Features2, &CLoginMsg::Features2).SignedBits(),
    Field(MsgTags::Features3, &CLoginMsg::Features3).SignedBits(),
    Field(MsgTags::Features4, &CLoginMsg::Features4).SignedBits(),
    Field(MsgTags::Features5, &CLoginMsg::Features5).SignedBits(),
    Field(MsgTags::Features6, &CLoginMsg::Features6).SignedBits(),
    Field(MsgTags::Features7, &CLoginMsg::Features7).SignedBits(),
    Field(MsgTags::Features8, &CLoginMsg::Features8).SignedBits(),
};

}  // namespace

CLoginMsg::CLoginMsg() : CBaseMsg(MsgTypes::LoginMsg) { Clear(); }

CLoginMsg::CLoginMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

CLoginMsg::~CLoginMsg() = default;

void CLoginMsg::Clear() {
  kLoginFields.Clear(*this);
  // The servers are not in the table, so its Clear does not reach them.
  LoginServers.clear();
}

bool CLoginMsg::OrvEncode(CString& out) {
  // An empty Object is derived from Pid, so 42 becomes 42-S, and it stays set in the message
  // afterwards.
  if (Object.IsEmpty()) Object = Pid + "-S";
  return CBaseMsg::OrvEncode(out) && kLoginFields.Encode(*this, out) &&
         OrvEncodeListItems(out, LoginServers, MsgListTypes::LoginServerItem) &&
         OrvFinalEncode(out);
}

bool CLoginMsg::OrvDecode() {
  // The handler answers 0 for a tag that is not its own, 1 for a server item read and -1 for one
  // that fails.
  return OrvDecodeBody(kLoginFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CLoginServerItem>(reader, LoginServers) ? 1 : -1;
  });
}

CString CLoginMsg::FormatLog() const {
  CString line;
  line.Format("Login %s", Object.GetString());
  for (const auto& f : kLoginFields.Fields()) {
    CString field;
    if (f.tag == MsgTags::Password) {
      // Shows the mask in place of a password and nothing for an empty one, so the log still tells
      // the two apart.
      if (!Password.IsEmpty()) OrvAppendText(field, f.tag, kMaskedPassword);
    } else {
      // A table of this one field is built so that its value can be encoded by itself in wire
      // form; a field that yields no text is skipped below.
      CFieldTable<CLoginMsg> one({f}, kDefaultMaxValueLen * 64);
      one.Encode(*this, field);
    }
    if (!field.IsEmpty()) {
      line += ' ';
      line += field;
    }
  }
  line.AppendFormat(" servers=%d", static_cast<int>(LoginServers.size()));
  return line;
}

CString CLoginMsg::MaskPassword(std::string_view frame) {
  CString out;
  std::string& s = out.Str();
  // The header is copied as it stands, without being read as fields; a frame shorter than the
  // header is copied whole and leaves the reader nothing.
  std::size_t start = frame.size() < kTextHeaderLen ? frame.size() : kTextHeaderLen;
  s.assign(frame.substr(0, start));
  CFieldReader reader(frame.substr(start), static_cast<int>(frame.size()));
  const char* from = reader.Pos();
  while (reader.Next() > 0) {
    if (reader.Tag() == MsgTags::Password) {
      // Copies up to where the value starts, so the tag stays, then adds the mask and the ~ that
      // ends a field, since copying resumes at reader.Pos(). Value must therefore be a view into
      // frame, not a copy.
      s.append(from, reader.Value().data());
      s.append(kMaskedPassword);
      s += '~';
    } else {
      s.append(from, reader.Pos());
    }
    // The next round copies from here. Once Next stops, whatever follows the last field read is
    // not copied.
    from = reader.Pos();
  }
  return out;
}
