#include "messages/PlayerMessages.h"

#include "core/Abort.h"
#include "core/NumberText.h"
#include "hostio/GameFacts.h"
#include "hostio/RunFiles.h"
#include "messages/MessageWriter.h"

namespace {

void Check(const FsError& error, const char* fileName) {
    if (error) throw UnhandledFileError{fileName, error.dos};
}

}  // namespace

void SendPlayerMessage(Run& run, int recipient, const std::string& code, int number,
                       const std::string& body) {
    if (!IsPlayer(recipient)) return;
    // Files present were opened at the start of the run; a missing one is
    // created with the first message. Both stay open for the rest of the run.
    // Nothing is buffered: every message reaches both files before the call
    // returns, exactly as if each call opened and closed them.
    for (const RunFile& file : kRunFiles) {
        if (file.kind != RunFileKind::Message || run.MessageFileOpen(file)) continue;
        Check(run.OpenMessageFile(file, OpenFor::Create), file.name);
    }
    // Once a run: pointers that list text MESS.TMP does not hold are noted,
    // since the new text then goes where they do not lead; so is a count
    // larger than the pointers held, since the new pointers then follow the
    // last one instead.
    if (!run.MessageEndChecked) {
        run.MessageEndChecked = true;
        bool past = false;
        Check(PointersReachPastTheEnd(run.MessagePointerFile, *run.MessageTextFile, past), "MESSPNT.TMP");
        if (past) run.LogLine(kPointersPastTheEndLine);
        bool counted = false;
        Check(CountsPastItsPointers(run.MessagePointerFile, counted), "MESSPNT.TMP");
        if (counted) run.LogLine(kCountPastThePointersLine);
    }
    if (AppendMessageTo(run.MessagePointerFile, *run.MessageTextFile, recipient, code, number, body) ==
        MessageOutcome::PointerFileFull)
        run.LogLine(PointerFileFullLine(recipient));
}

std::string PointerFileFullLine(int recipient) {
    return "    ==> MESSPNT.TMP is full: the message for player" + NumberText(recipient) + " is not sent";
}
