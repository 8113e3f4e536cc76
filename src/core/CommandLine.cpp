/*
 * Sorts a program's words in one pass, left to right, into options, plain words and the first
 * fault; the lookups then scan the option list from the front. Reading goes on after a fault, so a
 * caller must look at the error before relying on the rest. The two helpers at the end work on raw
 * arguments, apart from that pass.
 */
#include "core/CommandLine.h"

bool CommandWords::Has(const std::string& word) const {
    for (const auto& option : options)
        if (option.first == word) return true;
    return false;
}

std::optional<std::string> CommandWords::Last(const std::string& word) const {
    std::optional<std::string> value;
    for (const auto& option : options)
        if (option.first == word) value = option.second;
    return value;
}

std::vector<std::string> CommandWords::All(const std::string& word) const {
    std::vector<std::string> values;
    for (const auto& option : options)
        if (option.first == word) values.push_back(option.second);
    return values;
}

CommandWords ReadCommandWords(const std::vector<std::string>& words, std::span<const OptionRule> rules,
                              const std::function<bool(const std::string&)>& isDirectory) {
    CommandWords read;
    const auto fault = [&read](const std::string& text) {
        // Later faults are dropped, so the message names the leftmost one.
        if (read.error.empty()) read.error = text;
    };
    const auto plain = [&read](const std::string& word) {
        if (read.gameDirectory)
            read.further.push_back(word);
        else
            read.gameDirectory = word;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded) {
            plain(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : rules)
            if (word == r.word) rule = &r;
        if (rule != nullptr) {
            if (rule->value == nullptr) {
                // The empty value still makes an entry, so Last gives an empty string here and
                // nullopt for an option not given.
                read.options.emplace_back(word, "");
            } else if (i + 1 < words.size()) {
                // The next word is taken unexamined, even "--" or another option's name, and ++i
                // keeps the loop from reading it again.
                read.options.emplace_back(word, words[++i]);
            } else {
                fault(word + " needs " + rule->value);
            }
            continue;
        }
        if (!word.empty() && word.front() == '-' && !isDirectory(word)) {
            fault("unknown option '" + word + "' (and no directory of that name)");
            continue;
        }
        plain(word);
    }
    return read;
}

std::string GameArgument(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr ? std::string(argv[1]) : std::string();
}

std::string GamePathFromArgument(const std::string& argument) {
    if (argument.empty()) return "";
    std::string path = argument;
    for (char& c : path) {
        // Only these 26 byte values change; digits, separators and bytes above 127 pass through.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return path + "\\";
}
