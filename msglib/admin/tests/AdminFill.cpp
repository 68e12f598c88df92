/*
 * Gives the messages and items of the admin tests known contents, one Fill overload per type. Text
 * fields mostly hold their own name. Numbers mostly follow the field's place in its type: 100 plus
 * the place for whole numbers, the place plus 0.25 for fractions, and the place in the low bits
 * for bit sets. Two fields of a type that were swapped in coding therefore show up as different
 * values. Items inside lists come from Filled, so a message carries items with known contents as
 * well. The values need not make sense together as a real request.
 */
#include "msglib/admin/tests/AdminFill.h"

void Fill(CAcctGroupIdItem& m) {
  m.Acct = "Acct";
  m.Description = "Description";
  m.GroupId = "GroupId";
  m.BoGroupId = "BoGroupId";
  // Fifth field, so 5.25; SeqNo is the seventh and gets 107. A quarter is exact in binary, so the
  // value can be compared for equality after a trip through text.
  m.NetLiq = 5.25;
  m.MaintExcess = 6.25;
  m.SeqNo = 107;
  m.CommName = "CommName";
  m.Equity = 9.25;
  m.SMA = 10.25;
  m.CashAvailable = 11.25;
}

// Fills the part that the account record and the account maintenance request share. Both call it
// through their own overload and then add what is theirs.
void Fill(CAcctFields& m) {
  m.Acct = "Acct";
  m.Description = "Description";
  m.GroupId = "GroupId";
  m.ServerId = "ServerId";
  m.BoAcct = "BoAcct";
  m.AcctType = 'H';
  m.AcctClass = 'J';
  m.Origin = 'K';
  m.OatsAcctType = 'L';
  // Away from -1, which is not sent, and from 3, which makes the maintenance request change Flags
  // while it encodes.
  m.ShortSaleEnforcement = 110;
  m.LongSaleEnforcement = 111;
  m.ExposureLmt = 12.25;
  m.HardToBorrow = true;
  m.ClearId = "ClearId";
  m.BoGroupId = "BoGroupId";
  m.AggregateId = "AggregateId";
  // The top bit makes the value negative, here -2147483631, so a coder that loses the sign or
  // stops at 31 bits is found out. The 17 is the field's place. The other bit sets and masks are
  // built the same way.
  m.Flags = static_cast<int>(0x80000000u | 17u);
  m.LiteMode = 'W';
  m.CommName = "CommName";
  m.Rate = 20.25;
  m.Unit = 'Z';
  m.Min = 22.25;
  m.Max = 23.25;
  m.Addition = 24.25;
  m.PassThru = true;
  m.OptionsCommName = "OptionsCommName";
  m.OptionsRate = 27.25;
  m.OptionsUnit = 'H';
  m.OptionsMin = 29.25;
  m.OptionsMax = 30.25;
  m.OptionsAddition = 31.25;
  m.CarryOverPosition = true;
  m.NetLiq = 33.25;
  m.MaintExcess = 34.25;
  m.User1 = "User1";
  m.User2 = "User2";
  m.User3 = "User3";
  m.User4 = "User4";
  m.User5 = "User5";
  m.Equity = 40.25;
  m.UpdateTime = "UpdateTime";
  // The numbering jumps from 41 to 46 here; the account record puts its SeqNo, 145, in the gap.
  m.MaxLoss = 46.25;
  m.MaxLossLite = 47.25;
  m.MaxLossAction = 'F';
  m.MinBal = 49.25;
  m.MinBalAction = 'H';
  m.AcctStatus = 151;
  m.Flags2 = static_cast<int>(0x80000000u | 52u);
  m.Notes = "Notes";
  m.GetBuyPower = 154;
  m.DayMulti = 55.25;
  m.NightMulti = 56.25;
  m.DayBuyPower = 57.25;
  m.DayBuyPowerLite = 58.25;
  m.NightBuyPower = 59.25;
  m.NightBuyPowerLite = 60.25;
  m.MaxOptionsPos = 161;
  m.ExchSurplus = 62.25;
  m.Flags3 = static_cast<int>(0x80000000u | 63u);
  m.Flags4 = static_cast<int>(0x80000000u | 64u);
  m.LmpAction = 'Z';
  m.LmpThreshold = 166;
  m.LmpPercent = 167;
  // Any text but "USD" will do, since that is the default and would not be written.
  m.BaseCurrency = "BaseCurrency";
  m.MinSymPrice = 69.25;
  m.MaxSymPrice = 70.25;
  m.MaxOpenOrders = 171;
  m.MaxOpenOrdersLite = 172;
  m.MaxOpenQty = 173;
  m.DayFloatBp = 74.25;
  m.NightFloatBp = 75.25;
  m.MaxLossPct = 76.25;
  m.MaxLossPctLite = 77.25;
  m.MaxQty = 178;
  m.MaxOptionsQty = 179;
  m.MaxDollar = 80.25;
  m.MaxOptionsDollar = 81.25;
  m.AwayValue = 82.25;
  m.OptionsAwayValue = 83.25;
  m.AwayUnit = 184;
  m.OptionsAwayUnit = 185;
  m.MinAvgDailyVol = 186;
  m.SMA = 87.25;
  m.CashAvailable = 88.25;
}

void Fill(CAcctItem& m) {
  // The cast picks the overload for the shared fields. A plain Fill(m) would call this same
  // function again without end.
  Fill(static_cast<CAcctFields&>(m));
  // Not 'E', the default, which would be left out of the frame.
  m.Instrument = 'X';
  m.UpdatePid = "UpdatePid";
  m.UpdateIp = "UpdateIp";
  m.SeqNo = 145;
}

void Fill(CAcctListRqstMsg& m) { m.Station = "Station"; }

void Fill(CAcctListRplyMsg& m) {
  m.Station = "Station";
  // One item with all its fields and one with account and group alone. As items are unframed, the
  // second also shows that nothing runs over from the first.
  m.Accts.push_back(Filled<CAcctGroupIdItem>());
  m.AddAcct("A2", "G2");
}

void Fill(CAcctMaintRplyMsg& m) {
  m.Action = 'B';
  m.Acct = "Acct";
  m.Text = "Text";
}

void Fill(CAcctMaintRqstMsg& m) {
  // The cast is needed here too, to reach the shared overload instead of this one.
  Fill(static_cast<CAcctFields&>(m));
  m.Instrument = 'H';
  m.Action = 'B';
  m.OldAcct = "OldAcct";
  // Set although routing items are added below; the fill is after every field, not a consistent
  // request.
  m.NoRouting = true;
  m.NoRisk = true;
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
  // Neither the full default nor the 0 that decoding gives an absent mask, so the value can only
  // come from the frame.
  m.FieldMask = static_cast<int>(0x80000000u | 38u);
  m.FlagsMask = static_cast<int>(0x80000000u | 40u);
  m.Flags2Mask = static_cast<int>(0x80000000u | 59u);
  m.Flags3Mask = static_cast<int>(0x80000000u | 70u);
  m.Flags4Mask = static_cast<int>(0x80000000u | 72u);
  m.Text = "Text";
  m.UpdateFields = 199;
  // One item of each kind, so an item that lands in the wrong list changes two lists at once.
  m.RoutingItems.push_back(Filled<CRoutingItem>());
  m.RiskItems.push_back(Filled<CRiskItem>());
  m.MarginTiers.push_back(Filled<CMarginTierItem>());
}

void Fill(CAcctRqstMsg& m) {
  m.Station = "Station";
  m.Acct = "Acct";
  m.Flags = static_cast<int>(0x80000000u | 3u);
  m.LastAcct = "LastAcct";
  m.RecordCnt = 105;
}

void Fill(CAcctRplyMsg& m) {
  m.Station = "Station";
  m.Acct = "Acct";
  m.Flags = static_cast<int>(0x80000000u | 3u);
  m.LastAcct = "LastAcct";
  // Far above the single account added below, which would make this a short page. FollowPage cares
  // about that; encoding and decoding do not.
  m.RecordCnt = 105;
  m.Accts.push_back(Filled<CAcctItem>());
  m.AcctGroups.push_back(Filled<CAcctGroupIdItem>());
}

void Fill(CBulletMaintRqstMsg& m) {
  m.Acct = "Acct";
  m.Sym = "Sym";
  m.Locate = 103;
  m.LocateBroker = "LocateBroker";
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
}

void Fill(CBulletTextRplyMsg& m) { m.Text = "Text"; }

void Fill(CBulletRoutingItem& m) {
  m.Qty = 101;
  m.Giveup = "Giveup";
}

void Fill(CCommItem& m) {
  m.CommName = "CommName";
  m.CommGroupId = "CommGroupId";
  m.Description = "Description";
  // Rate is the fourth field here, the fifth in the maintenance request and the sixth in its
  // reply, hence 4.25, 5.25 and 6.25.
  m.Rate = 4.25;
  m.Unit = 'G';
  m.Min = 6.25;
  m.Max = 7.25;
  m.Addition = 8.25;
  m.PassThru = true;
  m.Flags = static_cast<int>(0x80000000u | 10u);
}

void Fill(CCommListRqstMsg& m) { m.Station = "Station"; }

void Fill(CCommListRplyMsg& m) {
  m.Station = "Station";
  m.CommItems.push_back(Filled<CCommItem>());
}

void Fill(CCommMaintRqstMsg& m) {
  m.Action = 'B';
  m.CommName = "CommName";
  m.CommGroupId = "CommGroupId";
  m.Description = "Description";
  m.Rate = 5.25;
  m.Unit = 'H';
  m.Min = 7.25;
  m.Max = 8.25;
  m.Addition = 9.25;
  m.PassThru = true;
  m.Flags = static_cast<int>(0x80000000u | 11u);
  // The two masks get 12 and 13 in their low bits, next to 11 in Flags, so none of the three can
  // pass for another.
  m.FieldMask = static_cast<int>(0x80000000u | 12u);
  m.FlagsMask = static_cast<int>(0x80000000u | 13u);
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
}

void Fill(CCommMaintRplyMsg& m) {
  // Result comes first and moves the shared fields one place on from the request. The reply gets
  // Result and Text, and none of the masks or origin fields.
  m.Result = 101;
  m.Action = 'C';
  m.CommName = "CommName";
  m.CommGroupId = "CommGroupId";
  m.Description = "Description";
  m.Rate = 6.25;
  m.Unit = 'J';
  m.Min = 8.25;
  m.Max = 9.25;
  m.Addition = 10.25;
  m.PassThru = true;
  m.Text = "Text";
  m.Flags = static_cast<int>(0x80000000u | 13u);
}

void Fill(CDestListRqstMsg& m) { m.Station = "Station"; }

void Fill(CDestListRplyMsg& m) {
  m.Station = "Station";
  // The lists differ in length and content, so mixing them up cannot go unseen.
  m.Dests = {"ARCA", "NSDQ"};
  m.BulletDests = {"BX1"};
}

void Fill(CEpItem& m) {
  m.Sym = "Sym";
  m.Price = 2.25;
  m.Label = "Label";
  m.Class1 = "Class1";
  m.Class2 = "Class2";
  m.Note = "Note";
  // Seventh field here and ninth in the entry message below, hence 107 and 109.
  m.RecordId = 107;
}

void Fill(CEpListRplyMsg& m) {
  m.PriceDisplay = 12;
  m.AddItem(Filled<CEpItem>());
}

void Fill(CEpEntryMsg& m) {
  m.PriceDisplay = 12;
  m.Action = 'C';
  m.Sym = "Sym";
  m.Price = 4.25;
  m.Label = "Label";
  m.Class1 = "Class1";
  m.Class2 = "Class2";
  m.Note = "Note";
  m.RecordId = 109;
}

void Fill(CEpMaintRplyMsg& m) {
  m.Result = 200;
  m.Action = 'C';
}

void Fill(CHtbMaintRqstMsg& m) {
  m.Action = 'B';
  m.Station = "Station";
  m.ListName = "ListName";
  m.Sym = "Sym";
  m.PosLmt = 105;
  m.LocateBroker = "LocateBroker";
}

void Fill(CHtbMaintRplyMsg& m) {
  m.Action = 'B';
  m.Result = 102;
  m.Text = "Text";
  m.Sym = "Sym";
  m.PosLmt = 105;
  m.LocateBroker = "LocateBroker";
  // Three different names, so that an entry lost, repeated or out of order changes the list.
  m.ListNames = {"L1", "L2", "L3"};
}

void Fill(CConversionMaintRqstMsg& m) {
  m.Acct = "Acct";
  m.Sym = "Sym";
  m.Conversion = 103;
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
}

void Fill(CConversionMaintRplyMsg& m) { m.Text = "Text"; }

void Fill(CInterestRateItem& m) {
  // Dates and times are text in these types, so the field's name serves as a value although it is
  // no date.
  m.Date = "Date";
  m.Rate = 2.25;
}

void Fill(CInterestRateMaintRplyMsg& m) { m.Result = 101; }

void Fill(CLogItem& m) {
  m.Acct = "Acct";
  m.Time = "Time";
  m.LogMsg = "LogMsg";
  m.OrderRecordId = 104;
  m.RecordId = 105;
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
  m.Instrument = 'L';
  m.Type = 'M';
  m.SubType = 'P';
  m.Side = 'Q';
  m.Dest = "Dest";
  m.Flags = static_cast<int>(0x80000000u | 14u);
  m.BasketRecordId = 115;
  m.MasterGroupId = "MasterGroupId";
}

// Shares many names with the log item above but is a type of its own, with its own order: Flags is
// the fifteenth field here and the fourteenth there. New fields have to be added to each overload
// separately.
void Fill(CLogMsg& m) {
  m.Acct = "Acct";
  m.Time = "Time";
  m.LogMsg = "LogMsg";
  m.OrderRecordId = 104;
  m.RecordId = 105;
  m.Station = "Station";
  m.StationType = 'J';
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
  m.Type = 'P';
  m.SubType = 'Q';
  m.Side = 'R';
  m.Dest = "Dest";
  m.Flags = static_cast<int>(0x80000000u | 15u);
  m.Entitlement = 116;
  m.BasketRecordId = 117;
  m.Action = 'W';
  m.MasterGroupId = "MasterGroupId";
}

void Fill(CLogListRqstMsg& m) {
  m.Station = "Station";
  m.Date = "Date";
  m.RqstType = 'D';
  m.LogRecordId = 104;
  m.RecordCnt = 105;
  m.OrderRecordId = 106;
  // A flag in this request, whereas Origin in the account fields takes a letter.
  m.Origin = true;
  m.BasketRecordId = 108;
  m.Flags = static_cast<int>(0x80000000u | 9u);
}

void Fill(CLogListRplyMsg& m) {
  m.Station = "Station";
  m.Date = "Date";
  m.RqstType = 'D';
  m.RqstLogRecordId = 104;
  m.RqstRecordCnt = 105;
  m.OrderRecordId = 106;
  m.BasketRecordId = 107;
  m.Flags = static_cast<int>(0x80000000u | 8u);
  // Goes in through the message's own Add method, unlike the lists that are filled by push_back.
  m.AddLogItem(Filled<CLogItem>());
}

void Fill(CMailItem& m) {
  m.Text = "Text";
  m.Time = "Time";
  m.Station = "Station";
  m.StationType = 'F';
  m.RecordId = 105;
  m.OriginPid = "OriginPid";
}

void Fill(CMailMsg& m) {
  m.Text = "Text";
  m.Time = "Time";
  m.Station = "Station";
  m.StationType = 'F';
  m.OriginPid = "OriginPid";
  m.Flags = static_cast<int>(0x80000000u | 6u);
  // Three stations here and two in the newer mail message, which keeps its list under another
  // name.
  m.StationList = {"T1", "T2", "T3"};
}

void Fill(CNewMailMsg& m) {
  m.Id = "Id";
  m.StationType = 'C';
  m.Text = "Text";
  m.Time = "Time";
  m.Flags = static_cast<int>(0x80000000u | 5u);
  m.Propagate = false;
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
  m.Stations = {"T1", "T2"};
}

void Fill(CMailListRqstMsg& m) {
  m.Station = "Station";
  m.RqstType = 'C';
  m.RecordCnt = 103;
  m.RecordId = 104;
}

void Fill(CMailListRplyMsg& m) {
  m.Station = "Station";
  m.RqstType = 'C';
  m.RqstRecordCnt = 103;
  m.AddMailItem(Filled<CMailItem>());
}

void Fill(CMarginTierItem& m) {
  m.Instrument = 'B';
  m.Acct = "Acct";
  m.Side = 'D';
  m.FloorPrice = 4.25;
  // The two pairs differ in both parts, 'G' with 6.25 and 'J' with 8.25, so a type joined to the
  // other pair's value is noticed.
  m.Type1 = 'G';
  m.Value1 = 6.25;
  m.Type2 = 'J';
  m.Value2 = 8.25;
}

void Fill(CMarginTierRqstMsg& m) { m.Station = "Station"; }

void Fill(CMarginTierRplyMsg& m) {
  m.Station = "Station";
  m.MarginTiers.push_back(Filled<CMarginTierItem>());
}

void Fill(CPropDestItem& m) {
  m.Dest = "Dest";
  m.Description = "Description";
  m.Type = 'D';
  m.Instrument = 'F';
  m.RealDest = "RealDest";
  m.OrderTime = "OrderTime";
  m.DestType = "DestType";
  m.Currency = "Currency";
  m.Flags = static_cast<int>(0x80000000u | 9u);
  m.Region = 110;
}

void Fill(CPropDestListRqstMsg& m) { m.Station = "Station"; }

void Fill(CPropDestListRplyMsg& m) {
  m.Station = "Station";
  m.PropDests.push_back(Filled<CPropDestItem>());
}

void Fill(CRiskItem& m) {
  m.Acct = "Acct";
  m.Dest = "Dest";
  m.Product = "Product";
  m.Type = 'F';
  m.Margin = 5.25;
  // Whole numbers and fractions alternate in this item. A whole one gets 100 plus its place, 106,
  // and a fraction its place and a quarter, as 9.25 in DollarLmt.
  m.MarginAdj = 106;
  m.QtyLmt = 107;
  m.PosLmt = 108;
  m.DollarLmt = 9.25;
  m.DayMulti = 10.25;
  m.NightMulti = 11.25;
  m.PositionCostLmt = 12.25;
  m.OpenOrderLmt = 113;
}

void Fill(CRiskListRqstMsg& m) {
  m.Station = "Station";
  m.Acct = "Acct";
}

void Fill(CRiskListRplyMsg& m) {
  m.Acct = "Acct";
  m.RiskItems.push_back(Filled<CRiskItem>());
}

void Fill(CRoutingItem& m) {
  m.Dest = "Dest";
  m.Giveup = "Giveup";
  // A routing item starts with 'E', so another letter is needed to see the field travel.
  m.Instrument = 'D';
}

void Fill(CRoutingRqstMsg& m) { m.Acct = "Acct"; }

void Fill(CRoutingRplyMsg& m) {
  m.Acct = "Acct";
  m.RoutingItems.push_back(Filled<CRoutingItem>());
}

void Fill(CStationConfigItem& m) {
  m.Key = "Key";
  m.Value = "Value";
}

void Fill(CStationConfigMsg& m) {
  m.Station = "Station";
  // The twelve words from here to Features8 differ only in their low bits, 2 to 13, so a word
  // stored under its neighbour's name is caught.
  m.QuoteEntitlement0 = static_cast<int>(0x80000000u | 2u);
  m.QuoteEntitlement1 = static_cast<int>(0x80000000u | 3u);
  m.QuoteEntitlement2 = static_cast<int>(0x80000000u | 4u);
  m.QuoteEntitlement3 = static_cast<int>(0x80000000u | 5u);
  m.Features = static_cast<int>(0x80000000u | 6u);
  m.Features2 = static_cast<int>(0x80000000u | 7u);
  m.Features3 = static_cast<int>(0x80000000u | 8u);
  m.Features4 = static_cast<int>(0x80000000u | 9u);
  m.Features5 = static_cast<int>(0x80000000u | 10u);
  m.Features6 = static_cast<int>(0x80000000u | 11u);
  m.Features7 = static_cast<int>(0x80000000u | 12u);
  m.Features8 = static_cast<int>(0x80000000u | 13u);
  m.Chart = true;
  m.EqQtyLmt = 115;
  m.EqDollarLmt = 16.25;
  m.SymbolLimit = 117;
  m.RegionFlags = static_cast<int>(0x80000000u | 18u);
  m.LiteMode = 'X';
  m.SymbolLimitLite = 120;
  m.MaxWndPerType = 121;
  m.ExpireDateScanner = "ExpireDateScanner";
  m.TaxCode = 'B';
  m.Name = "Name";
  m.Email = "Email";
  m.City = "City";
  m.State = "State";
  m.Country = "Country";
  m.EqpUserName = "EqpUserName";
  m.EqpPassword = "EqpPassword";
  m.EqpUserGroup = "EqpUserGroup";
  m.EqpIp = "EqpIp";
  m.EqpPort = 133;
  // One item is pushed straight into the list and one goes through the Add method, so both ways in
  // are used.
  m.ConfigItems.push_back(Filled<CStationConfigItem>());
  m.AddStationConfigItem(Filled<CStationConfigItem>());
}

void Fill(CStationItem& m) {
  m.Station = "Station";
  m.Description = "Description";
  m.ServerId = "ServerId";
  m.TraderType = 'F';
  m.StationType = 'G';
  m.AllowAcctMaint = true;
  m.Password = "Password";
  // Eighth field, one place earlier than in the maintenance request, where Action comes first and
  // this becomes 109.
  m.ShareLimit = 108;
  m.DollarLimit = 9.25;
  m.Status = 110;
  m.QuoteEntitlement0 = static_cast<int>(0x80000000u | 11u);
  m.QuoteEntitlement1 = static_cast<int>(0x80000000u | 12u);
  m.QuoteEntitlement2 = static_cast<int>(0x80000000u | 13u);
  m.QuoteEntitlement3 = static_cast<int>(0x80000000u | 14u);
  m.Features = static_cast<int>(0x80000000u | 15u);
  m.Features2 = static_cast<int>(0x80000000u | 16u);
  m.Features3 = static_cast<int>(0x80000000u | 17u);
  m.Features4 = static_cast<int>(0x80000000u | 18u);
  m.Features5 = static_cast<int>(0x80000000u | 19u);
  m.Features6 = static_cast<int>(0x80000000u | 20u);
  m.Features7 = static_cast<int>(0x80000000u | 21u);
  m.Features8 = static_cast<int>(0x80000000u | 22u);
  m.RegionFlags = static_cast<int>(0x80000000u | 23u);
  m.Chart = true;
  m.LoggedIn = true;
  m.Version = 126;
  m.ProcessType = 127;
  m.CsPid = "CsPid";
  m.CsHost = "CsHost";
  m.CsIp = "CsIp";
  m.CsPort = 131;
  m.QcsPid = "QcsPid";
  m.QcsHost = "QcsHost";
  m.QcsIp = "QcsIp";
  m.QcsPort = 135;
  m.ExpireDate = "ExpireDate";
  m.ExpireDateLite = "ExpireDateLite";
  m.ExpireDateScanner = "ExpireDateScanner";
  m.Notes = "Notes";
  m.LoginTime = "LoginTime";
  m.SymbolLimit = 141;
  m.SymbolLimitLite = 142;
  m.Firm = "Firm";
  m.Firm2 = "Firm2";
  m.Firm3 = "Firm3";
  m.Firm4 = "Firm4";
  m.Firm5 = "Firm5";
  m.Brand = "Brand";
  m.LargeTraderId = "LargeTraderId";
  m.User1 = "User1";
  m.User2 = "User2";
  m.User3 = "User3";
  m.User4 = "User4";
  m.User5 = "User5";
  m.LiteMode = 'P';
  m.MaxWndPerType = 156;
  m.TaxCode = 'R';
  m.Name = "Name";
  m.Email = "Email";
  m.City = "City";
  m.State = "State";
  m.Country = "Country";
  m.EqpUserName = "EqpUserName";
  m.EqpPassword = "EqpPassword";
  m.EqpUserGroup = "EqpUserGroup";
  m.EqpIp = "EqpIp";
  m.EqpPort = 167;
  // Not numbered by place: the station list reply below gets the same constant as its MsgVersion,
  // so a record on its own and one inside a reply are filled for the same version.
  m.EncodeVersion = CStationItem::kFullRoutingVersion;
  m.RoutingItems.push_back(Filled<CRoutingItem>());
  m.LoginServers.push_back(Filled<CLoginServerItem>());
}

void Fill(CStationListRqstMsg& m) {
  m.Acct = "Acct";
  m.Station = "Station";
  // The four selectors start as true and Csd as false, so each is turned round here. A value equal
  // to the default could not show whether the field was read at all.
  m.Trader = false;
  m.Rudorar = false;
  m.SuperManager = false;
  m.FullRecord = false;
  m.Csd = true;
  m.Flags = static_cast<int>(0x80000000u | 8u);
  m.LastStation = "LastStation";
  m.RecordCnt = 110;
}

void Fill(CStationListRplyMsg& m) {
  m.Acct = "Acct";
  m.Station = "Station";
  m.VezPid = "VezPid";
  // The body's own number. Setting it does not touch the one in the routing part.
  m.VezNo = 104;
  m.Trader = false;
  m.Rudorar = false;
  m.SuperManager = false;
  m.FullRecord = false;
  m.Flags = static_cast<int>(0x80000000u | 9u);
  m.LastStation = "LastStation";
  m.RecordCnt = 111;
  // Records are written for the reply's version, so it must match the EncodeVersion of the filled
  // station record for the two to compare equal.
  m.MsgVersion = CStationItem::kFullRoutingVersion;
  m.Stations.push_back(Filled<CStationItem>());
}

void Fill(CStationMaintRplyMsg& m) {
  m.Action = 'B';
  m.Station = "Station";
}

void Fill(CStationMaintRqstMsg& m) {
  // None of the actions the request defines ('A', 'C', 'D'); the fill only needs a letter that can
  // be recognised again.
  m.Action = 'B';
  m.Station = "Station";
  m.Description = "Description";
  m.ServerId = "ServerId";
  m.TraderType = 'G';
  m.StationType = 'H';
  m.AllowAcctMaint = true;
  m.Password = "Password";
  m.ShareLimit = 109;
  m.DollarLimit = 10.25;
  m.Status = 111;
  m.QuoteEntitlement0 = static_cast<int>(0x80000000u | 12u);
  m.QuoteEntitlement1 = static_cast<int>(0x80000000u | 13u);
  m.QuoteEntitlement2 = static_cast<int>(0x80000000u | 14u);
  m.QuoteEntitlement3 = static_cast<int>(0x80000000u | 15u);
  m.Features = static_cast<int>(0x80000000u | 16u);
  m.Features2 = static_cast<int>(0x80000000u | 17u);
  m.Features3 = static_cast<int>(0x80000000u | 18u);
  m.Features4 = static_cast<int>(0x80000000u | 19u);
  m.Features5 = static_cast<int>(0x80000000u | 20u);
  m.Features6 = static_cast<int>(0x80000000u | 21u);
  m.Features7 = static_cast<int>(0x80000000u | 22u);
  m.Features8 = static_cast<int>(0x80000000u | 23u);
  m.RegionFlags = static_cast<int>(0x80000000u | 24u);
  m.Chart = true;
  // The list markers are set although the lists below have entries. OrvEncode writes both without
  // comparing them.
  m.NoAcct = true;
  m.NoStation = true;
  m.NoDest = true;
  m.NoComm = true;
  m.NoLoginServer = true;
  m.FieldMask = static_cast<int>(0x80000000u | 31u);
  // Must not be 0, because OrvDecode turns a FeaturesMask of 0 into 1 and the message read back
  // would differ from the one sent.
  m.FeaturesMask = static_cast<int>(0x80000000u | 32u);
  m.FeaturesMask2 = static_cast<int>(0x80000000u | 33u);
  m.FeaturesMask3 = static_cast<int>(0x80000000u | 34u);
  m.FeaturesMask4 = static_cast<int>(0x80000000u | 35u);
  m.FeaturesMask5 = static_cast<int>(0x80000000u | 36u);
  m.FeaturesMask6 = static_cast<int>(0x80000000u | 37u);
  m.FeaturesMask7 = static_cast<int>(0x80000000u | 38u);
  m.FeaturesMask8 = static_cast<int>(0x80000000u | 39u);
  m.RegionFlagsMask = static_cast<int>(0x80000000u | 40u);
  // All four quote masks are given bits, since these are left out of the frame when they are 0.
  m.QeMask0 = static_cast<int>(0x80000000u | 41u);
  m.QeMask1 = static_cast<int>(0x80000000u | 42u);
  m.QeMask2 = static_cast<int>(0x80000000u | 43u);
  m.QeMask3 = static_cast<int>(0x80000000u | 44u);
  m.Notes = "Notes";
  m.SymbolLimit = 146;
  m.SymbolLimitLite = 147;
  m.Firm = "Firm";
  m.Firm2 = "Firm2";
  m.Firm3 = "Firm3";
  m.Firm4 = "Firm4";
  m.Firm5 = "Firm5";
  m.LargeTraderId = "LargeTraderId";
  m.User1 = "User1";
  m.User2 = "User2";
  m.User3 = "User3";
  m.User4 = "User4";
  m.User5 = "User5";
  m.LiteMode = 'T';
  m.OriginPid = "OriginPid";
  m.OriginHostName = "OriginHostName";
  m.OriginIp = "OriginIp";
  m.ExpireDate = "ExpireDate";
  m.ExpireDateLite = "ExpireDateLite";
  m.ExpireDateScanner = "ExpireDateScanner";
  m.MaxWndPerType = 166;
  m.TaxCode = 'B';
  m.Name = "Name";
  m.Email = "Email";
  m.City = "City";
  m.State = "State";
  m.Country = "Country";
  m.EqpUserName = "EqpUserName";
  m.EqpPassword = "EqpPassword";
  m.EqpUserGroup = "EqpUserGroup";
  m.EqpIp = "EqpIp";
  m.EqpPort = 177;
  // The highest place in the request, 78; the lists that follow have no numbers.
  m.UpdateFields = 178;
  // Two accounts against one entitled station and one commission name: the three text lists differ
  // in content, so one read into another shows.
  m.Accts = {"A1", "A2"};
  m.EntitledStations = {"T2"};
  m.RoutingItems.push_back(Filled<CRoutingItem>());
  m.CommNames = {"C1"};
  m.LoginServers.push_back(Filled<CLoginServerItem>());
}

void Fill(CStationSymItem& m) {
  // May not be empty: the symbol list reply refuses to encode an item without a station.
  m.Station = "Station";
  m.Sym = "Sym";
  m.PrimeBkr = "PrimeBkr";
  m.Flags = static_cast<int>(0x80000000u | 4u);
}

void Fill(CStationSymListRqstMsg& m) { m.Station = "Station"; }

void Fill(CStationSymListRplyMsg& m) {
  // Two equal items on purpose. Only the repeated Station field separates them, so a decoder that
  // missed it would return one item instead of two.
  m.SymItems.push_back(Filled<CStationSymItem>());
  m.SymItems.push_back(Filled<CStationSymItem>());
}

void Fill(CInterestRateListMsg& m) {
  m.Rates.push_back(Filled<CInterestRateItem>());
  m.Rates.push_back(Filled<CInterestRateItem>());
}

void Fill(CPropDestListMaintRqstMsg& m) { m.PropDests.push_back(Filled<CPropDestItem>()); }

void Fill(CBulletRoutingTableMsg& m) {
  m.Entries.push_back(Filled<CBulletRoutingItem>());
  // The second entry is made by hand with other values, 500 and "XYZ" against 101 and "Giveup", so
  // a change of order can be seen.
  m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
  m.Entries.back()->Qty = 500;
  m.Entries.back()->Giveup = "XYZ";
}

void Fill(CLoginServerItem& m) {
  m.Station = "Station";
  m.ServerType = "ServerType";
  m.Region = "Region";
  m.Ip = "Ip";
  // Port and PingTime leave the numbering by place; the two are still far enough apart to tell one
  // from the other.
  m.Port = 7001;
  m.PingTime = 12;
}
