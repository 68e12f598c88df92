/*
 * Gathers the cached positions of all account holders into one reply message, encodes it and
 * writes it to a private file. A second, small reply then carries the path to the program that
 * asked, so the positions themselves do not travel over the connection.
 */
#include "manager/core/frame/PositionFile.h"

#include <memory>
#include <string>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/session/Global.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/PrivateFile.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {
constexpr UINT kTextFilePrefix = 2988;
constexpr UINT kTextFileNotWritten = 2989;
}  // namespace

CString ReplyPositionFile(CGlobal& global, CPositionRqstMsg& request, CDataSocket* connection) {
  CPositionRplyMsg all;
  for (const auto& [name, holder] : global.Cache.Positions().GetAccountHolders()) {
    if (!holder) continue;
    for (const CPositionItemEx* position : holder->Positions) {
      // The reply owns a copy of the base part of each position, so the cache keeps its own
      // records.
      if (position) all.AddPositionItem(std::make_unique<CPositionItem>(*position));
    }
  }
  CString path;
  if (all.GetPositionItemCount() > 0) {
    CString frame;
    all.OrvEncode(frame);
    // The name is random and the file the user's alone: other users of the machine can neither
    // read the book nor put a file of their own where the program will look.
    std::string written;
    std::string error;
    if (WritePrivateFile(".", LoadResText(kTextFilePrefix).Str(), ".tmp",
                         std::string_view(frame.GetString(), frame.GetLength()), written, &error)) {
      path = written.c_str();
    } else {
      global.WriteLog(CString("Position file: ") + error.c_str() + "\n");
      XMessageBox(global.GetMainWnd(), LoadResText(kTextFileNotWritten), global.GetAppTitle(),
                  MB_OK | MB_ICONWARNING, nullptr);
    }
  }
  CPositionRplyMsg answer;
  answer.SetReason(MsgReasons::File);
  answer.FileName = path;
  // The answer goes out even with an empty path, so the program is not left waiting.
  answer.GetDestFromSource(&request);
  if (connection) connection->Send(&answer, false);
  return path;
}
