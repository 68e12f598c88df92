#pragma once
// The parts of the central object that windows use, each on its own: a window includes this and
// the headers of the parts it uses (admin/AppSettings.h, cache/BaseCache.h, session/FrameHub.h,
// session/StationWindows.h, services/SymbolTests.h, ...) rather than session/Global.h and all
// that it carries. Each is the live central object's part, so only while one exists (HasGlobal).

#include "manager/admin/DestInfoList.h"

class CAppSettings;
class CBaseCache;
class CCodeTexts;
class CDestServices;
class CFormatting;
class CFrameHub;
class CHotKeyTable;
class CMsgConversions;
class COrderChecker;
class CQxCmdLineInfo;
class CSharedDrawing;
class CStationCfg;
class CStationSession;
class CStationWindows;
class CSymbolTests;

CAppSettings& StationSettings();
CStationCfg& StationConfig();
const CQxCmdLineInfo& StationCmdLine();
CBaseCache& StationCache();
CFrameHub& StationHub();
CHotKeyTable& StationHotKeys();
// The window set and the login session as windows see them.
CStationWindows& StationWindows();
CStationSession& StationSession();
// The checks every order passes before it is sent.
COrderChecker& StationOrderChecker();
// The session's services: symbol tests, number and price texts, destinations, message
// conversions, the language pack's code texts, and the GDI objects windows share.
CSymbolTests& StationSymbols();
CFormatting& StationFormatting();
CDestServices& StationDests();
CDestInfoList& StationDestInfo();
CMsgConversions& StationConversions();
CCodeTexts& StationCodeTexts();
CSharedDrawing& StationDrawing();
bool HasGlobal();
