/*
 * Gives the demo tools the machine's own disk: DOS names are resolved against a base directory by
 * ResolveDosPath, and the native path it yields is what gets opened or inspected. DemoRecordFile
 * keeps that path for its error texts, its disk failures passing through Guard to Fail.
 * AppendMessage takes native paths and leaves the writing to AppendMessageTo.
 */
#include "DemoFiles.h"

#include "core/Abort.h"
#include "hostio/GameFacts.h"

DemoRecordFile::DemoRecordFile(const std::string& dir, const std::string& name, int64_t header)
    : path_(ResolveDosPath(dir, name)), header_(header) {
    // Opened in the body so that Guard can turn a failed open into a DemoError; path_, which Fail
    // needs, is already set.
    Guard([&] { file_ = std::make_unique<DiskRecordFile>(path_); });
}

void DemoRecordFile::Fail(const FsError& error) const {
    // An error that carries no DOS code is reported as DeviceIo.
    throw DemoError(path_ + ": " + DosErrorText(error.ok() ? DosError::DeviceIo : error.dos));
}

std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName) {
    return ResolveTyped(SystemFileSystem(), baseDirectory, dosName).path;
}

bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName) {
    EntryInfo info;
    const std::string path = ResolveDosPath(baseDirectory, dosName);
    return !SystemFileSystem().Inspect(path, info) && info.target == EntryKind::Directory;
}

bool FileExists(const std::string& baseDirectory, const std::string& dosName) {
    EntryInfo info;
    // Inspect can succeed and still report Missing, so both tests are needed.
    return !SystemFileSystem().Inspect(ResolveDosPath(baseDirectory, dosName), info) &&
           info.kind != EntryKind::Missing;
}

int DeleteFileAt(const std::string& path) {
    return SystemFileSystem().Unlink(path).dos;
}

std::string DemoDirectory(const std::string& given) {
    if (!DirectoryExists(CurrentDirectory(), given)) throw DemoError("no such directory: " + given);
    return ResolveDosPath(CurrentDirectory(), given);
}

MessageOutcome AppendMessage(const std::string& messPntPath, const std::string& messPath, int recipient,
                             const std::string& code, int number, const std::string& body) {
    // Tested before the opens, which create missing files, so a refused recipient leaves none
    // behind.
    if (!IsPlayer(recipient)) return MessageOutcome::NotForAPlayer;
    FileSystem& fs = SystemFileSystem();
    RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP");
    std::unique_ptr<FileHandle> opened;
    if (FsError e = fs.Open(messPntPath, OpenFor::Create, opened))
        throw UnhandledFileError{pointers.FileName(), e.dos};
    pointers.Adopt(std::move(opened));
    std::unique_ptr<FileHandle> texts;
    if (FsError e = fs.Open(messPath, OpenFor::Create, texts)) throw UnhandledFileError{"MESS.TMP", e.dos};
    return AppendMessageTo(pointers, *texts, recipient, code, number, body);
}
