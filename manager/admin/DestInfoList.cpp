/*
 * Keeps the destination list in an order that lookups can rely on: insertion scans for the first
 * later record, and both lookups walk from the front, so the first match decides.
 */
#include "manager/admin/DestInfoList.h"

#include "manager/admin/InstrumentText.h"

void InsertDestInfoSorted(CDestInfoList& list, std::unique_ptr<CPropDestItemEx> item, bool sorted) {
  if (!item) return;
  if (item->Dest == "*" || sorted) {
    const CString itemInstrument = InstrumentCodeToString(item->Instrument);
    for (auto it = list.begin(); it != list.end(); ++it) {
      const CPropDestItemEx& record = **it;
      // "Not after" rather than "before": a record equal in name and instrument text goes in front
      // of the one already there, so FindDestInfo meets the newer one first.
      if (record.Dest > item->Dest ||
          (record.Dest == item->Dest &&
           itemInstrument <= InstrumentCodeToString(record.Instrument))) {
        list.insert(it, std::move(item));
        return;
      }
    }
  }
  list.push_back(std::move(item));
}

CPropDestItemEx* FindDestInfo(const CDestInfoList& list, const CString& dest, char instrument) {
  for (const auto& record : list) {
    if (record->Dest == dest && record->Instrument == instrument) return record.get();
  }
  return nullptr;
}

CString GetDestRealDest(const CDestInfoList& list, const CString& dest, char instrument) {
  const CPropDestItemEx* record = FindDestInfo(list, dest, instrument);
  return record ? record->RealDest : CString();
}
