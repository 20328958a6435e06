#include "gui/state/settings_store.h"

#include "core/customers/customer_prices.h"
#include "core/settings/settings_dir.h"

namespace tabulon {

SettingsStore::SettingsStore(std::filesystem::path dir) : m_dir(std::move(dir)) {}

SettingsStore::~SettingsStore() = default;

std::filesystem::path SettingsStore::configPath() const { return m_dir / kConfigFileName; }

std::filesystem::path SettingsStore::customerPath() const { return m_dir / kCustomerFileName; }

MainSettings SettingsStore::LoadSettings() const { return LoadMainSettings(ProfileFile(configPath())); }

Status SettingsStore::WriteSettings(const ProfileEntries& entries) const {
  return ProfileFile(configPath()).Write(keys::kSection, entries);
}

std::optional<std::string> SettingsStore::CustomerPrice(std::string_view name) {
  // One look at the file's version; a list of some hundred thousand customers
  // is read again only after the dialog or another copy of the program changed it.
  if (!m_customerPrices || m_customerPrices->version() != FileVersionOf(customerPath()))
    m_customerPrices = std::make_shared<const CustomerPrices>(ReadCustomerPrices(customerPath()));
  return m_customerPrices->Find(name);
}

void SettingsStore::AdoptCustomerPrices(std::shared_ptr<const CustomerPrices> prices) {
  m_customerPrices = std::move(prices);
}

}  // namespace tabulon
