#pragma once
// The files of one settings folder as the window program uses them: Config.dat
// (section "Setting") and the customer list CustomInfo.dat. Reads give what the
// file holds or the defaults; writes return their status and leave the file as
// it was when they fail.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/app_settings.h"
#include "core/settings/profile_file.h"
#include "core/status.h"

namespace tabulon {

class CustomerPrices;

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path dir);
  ~SettingsStore();

  const std::filesystem::path& dir() const { return m_dir; }
  std::filesystem::path configPath() const;    // Config.dat
  std::filesystem::path customerPath() const;  // CustomInfo.dat

  // Config.dat's settings; a missing or unreadable file gives the defaults.
  MainSettings LoadSettings() const;
  // Config.dat as stored, for the settings dialog, which shows its texts as they
  // stand (a missing column key shows as checked).
  ProfileFile ConfigFile() const { return ProfileFile(configPath()); }
  // Writes the entries into Config.dat, keeping the keys it does not name.
  Status WriteSettings(const ProfileEntries& entries) const;

  // The stored unit price of the first customer called name (UTF-8). The prices
  // held are used while CustomInfo.dat is the version they were read from; a
  // file changed since (by the customer dialog or another copy of the program)
  // is read again. None for a name the file does not hold.
  std::optional<std::string> CustomerPrice(std::string_view name);
  // Prices read elsewhere (on a worker, with the selector's names), held for
  // the look-ups that follow.
  void AdoptCustomerPrices(std::shared_ptr<const CustomerPrices> prices);

 private:
  std::filesystem::path m_dir;
  std::shared_ptr<const CustomerPrices> m_customerPrices;
};

}  // namespace tabulon
