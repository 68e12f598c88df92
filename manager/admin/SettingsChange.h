#pragma once
// What a change of the program-wide settings tells the open windows. The settings sheet fills it
// after OK; every frame hears it (CBaseFrame::OnSettingsChanged) and reads the settings object
// again, and an order-entry window also takes over the order-entry defaults the user asked to
// push to the open windows.

#include <cstdint>
#include <initializer_list>

// The order-entry defaults of [VUR-General] (and the ladder's default quantity) one by one; the
// numbers are those the change masks have always used.
enum class OrderDefault : std::uint32_t {
  QtyToOpen = 0x1,
  FlatPrice = 0x2,
  QtyToInc = 0x4,
  QtyToClose = 0x8,  // with its unit
  QtyIsClose = 0x10,
  BuyPrice = 0x20,  // the regular buy price with its offset and stop variant
  SellPrice = 0x40,
  PriceAsNum = 0x80,
  PriceDef = 0x4000,
  BuyPricePre = 0x8000,  // the pre-market buy price, likewise
  SellPricePre = 0x10000,
  LadderQty = 0x20000,
};

class COrderDefaults {
 public:
  constexpr COrderDefaults() = default;
  constexpr COrderDefaults(std::initializer_list<OrderDefault> defaults) {
    for (OrderDefault d : defaults) m_bits |= static_cast<std::uint32_t>(d);
  }
  // The defaults the level-1 and level-2 windows keep a copy of.
  static constexpr COrderDefaults OfTickets() {
    return {OrderDefault::QtyToOpen,  OrderDefault::FlatPrice,  OrderDefault::QtyToInc,
            OrderDefault::QtyToClose, OrderDefault::QtyIsClose, OrderDefault::BuyPrice,
            OrderDefault::SellPrice,  OrderDefault::PriceAsNum, OrderDefault::PriceDef};
  }

  constexpr COrderDefaults With(OrderDefault d) const {
    COrderDefaults more = *this;
    more.m_bits |= static_cast<std::uint32_t>(d);
    return more;
  }
  constexpr bool Has(OrderDefault d) const { return (m_bits & static_cast<std::uint32_t>(d)) != 0; }
  constexpr bool IsEmpty() const { return m_bits == 0; }
  constexpr std::uint32_t Bits() const { return m_bits; }
  friend constexpr bool operator==(COrderDefaults, COrderDefaults) = default;

 private:
  std::uint32_t m_bits = 0;
};

struct SSettingsChange {
  // The order-entry defaults the open windows take over; none unless the user asked for them.
  COrderDefaults pushedDefaults;
};
