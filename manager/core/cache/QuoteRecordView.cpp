/*
 * Copies the values the services need out of a quote record, while Item still refers to the record
 * itself, so a view is for use within the call.
 */
#include "manager/core/cache/QuoteRecordView.h"

#include "manager/core/cache/QuoteInfo.h"

SQuoteRecordView QuoteRecordViewOf(const CQuoteInfo* record) {
  SQuoteRecordView view;
  if (!record) return view;
  view.Item = record;
  view.RoundLot = record->UserValue1;
  view.LotSize = record->UserValue2;
  view.ContractMultiplier = record->FuturesMultiplier;
  view.OrderText = record->UserText1();
  view.OrderDest = record->UserText2();
  view.Loaded = record->Loaded;
  view.MidPrice = record->MidPrice;
  return view;
}
