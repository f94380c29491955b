/*
 * Sums coin changes by flow name, gains and losses in separate accounts. Book reaches the one
 * current ledger through a pointer that does not own it, so SetCurrent(nullptr) must come before
 * that ledger is destroyed.
 */
#include "game/world/CoinLedger.h"

namespace critlets {

namespace {
CoinLedger* current = nullptr;
}

CoinLedger* CoinLedger::Current() { return current; }
void CoinLedger::SetCurrent(CoinLedger* ledger) { current = ledger; }

void CoinLedger::Book(std::string_view flow, int amount) {
  if (current) current->Record(flow, amount);
}

void CoinLedger::Record(std::string_view flow, int amount) {
  if (amount == 0 || flow.empty()) return;
  Accounts& book = amount > 0 ? earned : spent;
  // Widened before the sign is turned, because the negative of the smallest int does not fit in an
  // int.
  const int64_t coins = amount > 0 ? static_cast<int64_t>(amount) : -static_cast<int64_t>(amount);
  auto it = book.find(flow);
  if (it == book.end()) it = book.emplace(std::string(flow), 0).first;
  it->second += coins;
  (amount > 0 ? totalEarned : totalSpent) += coins;
}

}  // namespace critlets
