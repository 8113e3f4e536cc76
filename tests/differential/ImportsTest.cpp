// The Windows programs stand alone: each imports KERNEL32 and msvcrt and no
// other DLL (under Wine with its messages off, a missing DLL is nothing but a
// silent exit status 53).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::set<std::string> ImportedDlls(const std::string& program) {
    std::set<std::string> dlls;
    const std::string command = "x86_64-w64-mingw32-objdump -p '" + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return dlls;
    char line[512];
    const std::string marker = "DLL Name: ";
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        const auto at = text.find(marker);
        if (at == std::string::npos) continue;
        text = text.substr(at + marker.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        dlls.insert(text);
    }
    pclose(pipe);
    return dlls;
}

TEST(WindowsPrograms, ImportOnlyKernel32AndMsvcrt) {
    for (const char* name : {"farspan", "fsconfig", "fsmessages", "fsstatus"}) {
        SCOPED_TRACE(name);
        const std::string program = std::string(FARSPAN_WINDOWS_BUILD_DIR) + "/" + name + ".exe";
        EXPECT_EQ(ImportedDlls(program), (std::set<std::string>{"KERNEL32.dll", "msvcrt.dll"}));
    }
}

}  // namespace
