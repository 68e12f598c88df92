#pragma once
// The parts of the central object that windows read most, each on its own: a window includes
// this and the headers of the parts it uses (admin/AppSettings.h, cache/BaseCache.h,
// session/FrameHub.h, ...) rather than session/Global.h and all that it carries. Each is the
// live central object's part, so only while one exists (HasGlobal).

class CAppSettings;
class CBaseCache;
class CFrameHub;
class CHotKeyTable;
class CQxCmdLineInfo;
class CStationCfg;

CAppSettings& StationSettings();
CStationCfg& StationConfig();
const CQxCmdLineInfo& StationCmdLine();
CBaseCache& StationCache();
CFrameHub& StationHub();
CHotKeyTable& StationHotKeys();
bool HasGlobal();
