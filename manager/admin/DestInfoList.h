#pragma once
// The destination-information list of the client data cache: one record per destination and
// instrument plus one record named "*" per instrument, in the order the order windows offer
// them. The list owns its records.

#include <list>
#include <memory>

#include "manager/admin/PropDestItemEx.h"

using CDestInfoList = std::list<std::unique_ptr<CPropDestItemEx>>;

// Puts the record at its sorted place (by name, then by instrument text) when `sorted` is set
// or the record is a "*" record, else at the end. A null record is ignored.
void InsertDestInfoSorted(CDestInfoList& list, std::unique_ptr<CPropDestItemEx> item, bool sorted);

// The first record with exactly this name and instrument; null when there is none.
CPropDestItemEx* FindDestInfo(const CDestInfoList& list, const CString& dest, char instrument);
// That record's real destination; empty when there is no record.
CString GetDestRealDest(const CDestInfoList& list, const CString& dest, char instrument);
