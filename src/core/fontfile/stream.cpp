/*
 * Byte streams over growable memory, over a window of a shared read-only buffer, and over a stdio
 * file, plus whole-file reading and replacing a file in one step. ReadExact sits on the base class
 * and relies on each stream's Read, Position, Remaining and Seek. Read-only windows and their Sub
 * windows share the owning vector through a shared_ptr, so the bytes outlive whichever window was
 * made first. WriteFileAtomically writes a temporary file next to the final target of any symlink
 * chain, syncs it and renames it over the target, so readers see either the old file or the
 * complete new one.
 */
#include "fontfile/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "fontfile/fontexception.h"

namespace tsy {

// Throws before reading when fewer than Count bytes remain. If Read still comes up short, the
// position is restored to where the call began before the exception.
void TStream::ReadExact(void* Buffer, size_t Count) {
  const uint64_t start = Position();
  if (Remaining() < Count) throw EStreamError("Stream read error");
  if (Read(Buffer, Count) != Count) {
    Seek(start);
    throw EStreamError("Stream read error");
  }
}

// ---- TMemoryStream

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
  // A position at or past the end reads nothing; this also keeps FData.size() - FPosition from
  // wrapping.
  if (FPosition >= FData.size()) return 0;
  const size_t n = size_t(std::min<uint64_t>(Count, FData.size() - FPosition));
  if (n) std::memcpy(Buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

void TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return;
  // A write past the end grows the data. Any gap between the old size and FPosition is filled with
  // zeros by resize, and the memcpy then overwrites the written range.
  const uint64_t end = FPosition + Count;
  if (end > FData.size()) {
    // Reserving at least double the capacity keeps a run of small writes from reallocating on
    // every call.
    if (FData.capacity() < end) FData.reserve(std::max<uint64_t>(end, FData.capacity() * 2));
    FData.resize(end);
  }
  std::memcpy(FData.data() + FPosition, Buffer, Count);
  FPosition = end;
}

// Growing zero-fills the new bytes; shrinking pulls the position back to the new end.
void TMemoryStream::SetSize(uint64_t NewSize) {
  FData.resize(NewSize);
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::LoadFrom(TStream& Source, uint64_t Count) {
  FData.resize(Count);
  FPosition = 0;
  // ReadExact throws when Source has fewer than Count bytes left.
  if (Count) Source.ReadExact(FData.data(), Count);
}

// ---- TReadOnlyStream

TReadOnlyStream::TReadOnlyStream(std::shared_ptr<const std::vector<uint8_t>> Owner, uint64_t Offset,
                                 uint64_t Length)
    : FOwner(std::move(Owner)) {
  // Offset is checked first, so comparing Length with size minus Offset cannot overflow; a null
  // owner is rejected.
  if (!FOwner || Offset > FOwner->size() || Length > FOwner->size() - Offset)
    throw EStreamError("Stream window outside its data");
  FData = FOwner->data() + Offset;
  FSize = Length;
}

// A null owner is passed on with length 0, so the delegated constructor throws instead of
// dereferencing it.
TReadOnlyStream::TReadOnlyStream(std::shared_ptr<const std::vector<uint8_t>> Owner)
    : TReadOnlyStream(Owner, 0, Owner ? Owner->size() : 0) {}

size_t TReadOnlyStream::Read(void* Buffer, size_t Count) {
  if (FPosition >= FSize) return 0;
  const size_t n = size_t(std::min<uint64_t>(Count, FSize - FPosition));
  if (n) std::memcpy(Buffer, FData + FPosition, n);
  FPosition += n;
  return n;
}

void TReadOnlyStream::Write(const void*, size_t) { throw EStreamError("Stream write error: stream is read-only"); }

TReadOnlyStream TReadOnlyStream::Sub(uint64_t Offset, uint64_t Length) const {
  // Offset and Length are relative to this window. The child shares FOwner, so it keeps the buffer
  // alive on its own.
  if (Offset > FSize || Length > FSize - Offset) throw EStreamError("Stream window outside its data");
  TReadOnlyStream child(FData + Offset, Length);
  child.FOwner = FOwner;
  return child;
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& FileName, TMode Mode) : FFileName(FileName) {
  // "w+b" creates or truncates the file and also allows reading back what was written.
  FFile = std::fopen(FileName.c_str(), Mode == TMode::Read ? "rb" : "w+b");
  if (!FFile)
    throw EStreamError(Format("Cannot open file \"%s\". %s", FileName.c_str(), std::strerror(errno)));
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

// Returns a short count at end of file or on error; ReadExact turns that into an exception.
size_t TFileStream::Read(void* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, FFile); }

void TFileStream::Write(const void* Buffer, size_t Count) {
  if (Count && std::fwrite(Buffer, 1, Count, FFile) != Count)
    throw EStreamError(Format("Stream write error on \"%s\"", FFileName.c_str()));
}

uint64_t TFileStream::Position() const { return uint64_t(ftello(FFile)); }

void TFileStream::Seek(uint64_t Position) {
  if (fseeko(FFile, off_t(Position), SEEK_SET) != 0)
    throw EStreamError(Format("Seek error on \"%s\"", FFileName.c_str()));
}

// Measures the file by seeking to its end and then returns to the previous position.
uint64_t TFileStream::Size() const {
  const off_t here = ftello(FFile);
  fseeko(FFile, 0, SEEK_END);
  const off_t size = ftello(FFile);
  fseeko(FFile, here, SEEK_SET);
  return uint64_t(size);
}

// ---- whole files

std::shared_ptr<const std::vector<uint8_t>> ReadWholeFile(const std::string& FileName) {
  std::FILE* f = std::fopen(FileName.c_str(), "rb");
  if (!f) throw EStreamError(Format("Cannot open file \"%s\". %s", FileName.c_str(), std::strerror(errno)));
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  // One allocation when the size is known (a regular file); a pipe grows. A
  // folder opens for reading too, but its "size" is meaningless.
  struct stat st{};
  if (::fstat(fileno(f), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      std::fclose(f);
      throw EStreamError(Format("Cannot open file \"%s\". %s", FileName.c_str(), std::strerror(EISDIR)));
    }
    // Only a regular file's size is trusted for reserving; pipes and other streams grow chunk by
    // chunk.
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes->reserve(size_t(st.st_size));
  }
  uint8_t chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // fread returns 0 both at end of file and on error; ferror tells them apart, so a failed read is
  // not returned as a short file.
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw EStreamError(Format("Could not read file \"%s\".", FileName.c_str()));
  return bytes;
}

namespace {

// The file a chain of symbolic links ends at (it need not exist yet). Renaming
// over the link itself would turn it into a plain file and leave the file it
// pointed to unchanged; fonts installed as links are common.
std::filesystem::path FinalTarget(const std::string& FileName) {
  namespace fs = std::filesystem;
  fs::path p(FileName);
  std::error_code ec;
  for (int depth = 0; fs::is_symlink(fs::symlink_status(p, ec)); ++depth) {
    // Stops after 40 hops so that a cycle of links ends with ELOOP.
    if (depth == 40) throw EStreamError(Format("Cannot replace file \"%s\". %s", FileName.c_str(), std::strerror(ELOOP)));
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) throw EStreamError(Format("Cannot replace file \"%s\". %s", FileName.c_str(), ec.message().c_str()));
    // A relative link target resolves against the folder of the link that names it, not the
    // working directory.
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

}  // namespace

TFileIdentity FileIdentityOf(const std::string& FileName) {
  struct stat st{};
  TFileIdentity id;
  // A file that cannot be examined yields an identity with Valid left false. stat follows links,
  // so the identity describes the final file.
  if (::stat(FileName.c_str(), &st) != 0) return id;
  id.Valid = true;
  id.Device = uint64_t(st.st_dev);
  id.Inode = uint64_t(st.st_ino);
  id.Size = uint64_t(st.st_size);
  id.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
  return id;
}

void WriteFileAtomically(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
  namespace fs = std::filesystem;
  const fs::path target = FinalTarget(FileName);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // The hidden temporary lives in the target's own folder, so the rename stays on one file system;
  // mkstemp replaces the XXXXXX.
  std::string tmpl = (dir / ("." + target.filename().string() + ".tsy-XXXXXX")).string();
  const int fd = mkstemp(tmpl.data());
  if (fd < 0)
    throw EStreamError(Format("Cannot create file \"%s\". %s", FileName.c_str(), std::strerror(errno)));

  auto fail = [&](const char* what) {
    // errno is saved first, because close and unlink may overwrite it.
    const int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw EStreamError(Format("%s \"%s\". %s", what, FileName.c_str(), std::strerror(err)));
  };

  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t w = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (w < 0) {
      // A write interrupted by a signal is retried; a partial write continues from done.
      if (errno == EINTR) continue;
      fail("Cannot write file");
    }
    done += size_t(w);
  }
  struct stat st{};
  // Keep the permissions of the file being replaced; a new file gets the
  // usual mode for documents, not mkstemp's private 0600.
  if (::stat(target.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so the old mask is put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  // Syncing before the rename puts the new bytes on disk before the name points at them.
  if (::fsync(fd) != 0) fail("Cannot write file");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    throw EStreamError(Format("Cannot write file \"%s\". %s", FileName.c_str(), std::strerror(err)));
  }
  // The rename replaces the target in one step. On failure the temporary is removed and the old
  // file stays as it was.
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    throw EStreamError(Format("Cannot replace file \"%s\". %s", FileName.c_str(), std::strerror(err)));
  }
}

}  // namespace tsy
