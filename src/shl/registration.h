#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Installing and removing the file managers' entries.
namespace tsy::shl {

struct TRegistrationPlaces {
  // The data folder the entries go under: kio/servicemenus, nemo/actions,
  // file-manager/actions and applications (e.g. ~/.local/share or
  // /usr/share).
  std::filesystem::path DataDir;
  // Thunar keeps custom actions only per user: its uca.xml in the user's
  // configuration, seeded from the first system copy that exists.
  std::optional<std::filesystem::path> ThunarUserFile;
  std::vector<std::filesystem::path> ThunarSystemFiles;
};

// The places of one user from $XDG_DATA_HOME, $XDG_CONFIG_HOME,
// $XDG_CONFIG_DIRS (and $HOME when those are unset).
TRegistrationPlaces UserPlaces();
// The system-wide places under an installation prefix (no Thunar file).
TRegistrationPlaces PrefixPlaces(const std::filesystem::path& Prefix);

// The files written under DataDir, relative to it.
std::vector<std::filesystem::path> EntryFiles();

// The first line of every entry file we write. A file in one of our places
// without it is someone else's (a launcher of the user's own, say): it is
// never replaced or removed, and Notes says so.
inline constexpr const char* OwnFileMark =
    "# Written by tsyshl-register, which replaces or removes only files that begin with this line.";

// Writes every entry for Program (an absolute path) and merges our action
// into Thunar's file. Returns the files written or changed. Throws TShlError
// with the file's name; a file it could not change is left as it was. What
// was left alone on purpose (a file not ours, an empty uca.xml) is added to
// Notes, one line each.
std::vector<std::filesystem::path> Register(const TRegistrationPlaces& Places, const std::string& Program,
                                            std::vector<std::string>* Notes = nullptr);
// Removes our entries and our Thunar action; other files and actions stay.
// A uca.xml that the registration created, and that holds nothing else
// since, is removed, so the system's file shows through again.
std::vector<std::filesystem::path> Unregister(const TRegistrationPlaces& Places,
                                              std::vector<std::string>* Notes = nullptr);

// Writes the whole text beside the target and renames it over, so the old
// file stays intact until the new one is complete; keeps an existing file's
// permissions, or gives Mode to a new one.
void WriteFileAtomically(const std::filesystem::path& File, const std::string& Text,
                         std::filesystem::perms Mode = std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
// The whole file; throws TShlError when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& File);

}  // namespace tsy::shl
