// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "send.h"

#include <cstdio>

#if SHOALWARD_SEND

#include "replay/file.h"
#include "replay/folders.h"
#include "replay/format.h"
#include "scores/tablekey.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// These four values are the exit statuses that send.h promises, and main returns them unchanged,
// so a new value here changes what callers of the command see.
constexpr int sentChecked = 0;
constexpr int sentRefused = 1;
constexpr int sendUsage = 2;
constexpr int notSent = 3;

// The table takes files up to this size, and answers a larger one with 413.
constexpr size_t tableMaxFileBytes = 256 * 1024;
// An answer from the table is a small JSON object; anything far larger is not one.
constexpr long answerMaxBytes = 64 * 1024;
// The wait counts from the start of send(), so it covers the upload as well as the questions about
// the verdict.
constexpr int defaultWaitSeconds = 60;
constexpr int longestWaitSeconds = 3600;

// The player's folder, where the game keeps topten and the key goes beside it:
// a build's runtime folder when this program stands in one (its folder holds
// the world), else the one the installed game's command makes for each player,
// $XDG_DATA_HOME/shoalward or ~/.local/share/shoalward (an XDG_DATA_HOME or
// HOME that is not an absolute path is passed over, as that command does).
std::string playerFolder()
{
    const std::string own = programFolder();
    if (!own.empty() && holdsWorld(own)) {
        return own;
    }
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::string(data) + "/shoalward";
    }
    const char* home = std::getenv("HOME");
    // A HOME that is unset or relative gives way to the home in the account database. The same
    // test is then made on whichever of the two was found, and an empty result tells send() that
    // there is no folder to use.
    if (home == nullptr || home[0] != '/') {
        const passwd* account = getpwuid(getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return "";
    }
    return std::string(home) + "/.local/share/shoalward";
}

// mkdir -p, as the game's command makes the folder.
bool makeFolders(const std::string& folder)
{
    // Starting at 1 steps over the leading slash, which would otherwise give an empty name. For
    // /a/b/c the loop makes /a and /a/b, and the last line makes /a/b/c. A folder already there
    // counts as made; after any other error errno is left as it is for send() to print.
    for (size_t slash = 1; slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// The file's bytes as they are sent: a regular file, no link, within the table's size.
bool readRound(const char* path, std::vector<uint8_t>& bytes, std::string& why)
{
    // O_NOFOLLOW makes a link fail with ELOOP, which gets its own wording. O_NONBLOCK keeps the
    // open from hanging on a pipe with no writer, so that the file type check below can turn it
    // away.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? "a link, not a replay" : std::strerror(errno);
        return false;
    }
    struct stat about {};
    // Asked of the open descriptor, not of the path, so the file examined is the very one read
    // below even if the name is replaced meanwhile.
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(fd);
        why = "not a regular file";
        return false;
    }
    // Tested before the buffer is sized, so a huge file costs no memory. A file of exactly 262144
    // bytes still passes.
    if (static_cast<uint64_t>(about.st_size) > tableMaxFileBytes) {
        close(fd);
        why = "too large for the world table (" + std::to_string(about.st_size) + " bytes; it takes at most " +
              std::to_string(tableMaxFileBytes) + ")";
        return false;
    }
    bytes.resize(static_cast<size_t>(about.st_size));
    size_t got = 0;
    // read() may hand over less than was asked, so it is repeated until the size seen by fstat is
    // filled. An interrupted call is tried again, and an end of file before that point means the
    // file got shorter.
    while (got < bytes.size()) {
        const ssize_t r = read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            close(fd);
            why = r < 0 ? std::strerror(errno) : "the file shrank while it was read";
            return false;
        }
        got += static_cast<size_t>(r);
    }
    close(fd);
    // Parsed only to turn away a damaged or foreign file before anything goes over the network.
    // The parsed replay is dropped, and the bytes are sent just as they were read.
    Replay replay;
    const ReplayReadResult result = readReplay(bytes.data(), bytes.size(), replay);
    if (result.error != ReplayError::None) {
        char text[200];
        replayErrorText(result, replay, text, sizeof text);
        why = text;
        return false;
    }
    return true;
}

// Callers look at `failure` first: it is empty when a response came, whatever its HTTP status. A
// body that is missing, too long or not JSON is never an object, so textField and numberField find
// nothing in it.
struct Answer {
    long status = 0; // the HTTP status, 0 when none came
    Json body;       // discarded when it is not JSON
    std::string failure;
};

// One request; `body` null for a GET. Every request ends by `deadline`.
Answer ask(const std::string& url, const std::vector<uint8_t>* body, const char* key, Clock::time_point deadline)
{
    Answer answer;
    CURL* curl = curl_easy_init();
    char* text = nullptr;
    size_t length = 0;
    // The stream allocates `text` as libcurl writes to it. Both `text` and `length` are settled
    // only once the stream is closed, and the buffer must then be released with free().
    std::FILE* sink = open_memstream(&text, &length);
    if (curl == nullptr || sink == nullptr) {
        answer.failure = "cannot start a request";
        if (sink != nullptr) {
            std::fclose(sink);
        }
        std::free(text);
        curl_easy_cleanup(curl);
        return answer;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    std::string agent = std::string("shoalward-replay/") + gameVersion();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl speaks other schemes too, file among them; a URL with one of those fails here
    // instead of being fetched.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // At least one second is given even when less is left. The value must stay above zero, because
    // libcurl takes a timeout of 0 as no limit at all.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left > 1000 ? left : 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE, answerMaxBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink); // libcurl's own fwrite into the buffer
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string bearer;
    // `key` is read only when there is a body, which is why awaitVerdict may pass null for both.
    if (body != nullptr) {
        bearer = std::string("Authorization: Bearer ") + key;
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        headers = curl_slist_append(headers, bearer.c_str());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the bytes, so `body` must outlive the
        // transfer. The size is given explicitly because a replay may contain zero bytes, where a
        // string length would stop.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode done = curl_easy_perform(curl);
    // Closed before `text` and `length` are read, on success and failure alike.
    std::fclose(sink);
    if (done != CURLE_OK) {
        answer.failure = error[0] != '\0' ? error : curl_easy_strerror(done);
    } else {
        // An HTTP error status still counts as a completed transfer, so a 409 or 422 arrives here
        // with its body, and send() can print the table's reason.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        // The received length is measured again, since a response need not announce its size
        // beforehand. The final `false` below makes bad JSON a discarded value rather than an
        // exception.
        if (length <= static_cast<size_t>(answerMaxBytes)) {
            answer.body = Json::parse(std::string(text, length), nullptr, false);
        }
    }
    std::free(text);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

// Integers are accepted as well as strings, so a round id sent as 17 reads as "17". A missing
// field or any other type gives an empty string.
std::string textField(const Json& j, const char* name)
{
    if (!j.is_object()) {
        return "";
    }
    const auto it = j.find(name);
    if (it == j.end()) {
        return "";
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    return it->is_number_integer() ? it->dump() : "";
}

// `out` is written only on success, so a caller's starting value serves as the default.
bool numberField(const Json& j, const char* name, long long& out)
{
    if (!j.is_object()) {
        return false;
    }
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) {
        return false;
    }
    out = it->get<long long>();
    return true;
}

// Returns the status it was given, so a caller can report and end in one statement.
int failure(const std::string& line, int status = notSent)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

int refused(const Json& round, const char* otherwise)
{
    const std::string reason = textField(round, "reason");
    return failure("refused: " + (reason.empty() ? std::string(otherwise) : reason), sentRefused);
}

void printChecked(const Json& round)
{
    // Speed starts at 100, so an answer without that field names the plain table, while 80 prints
    // "the world table at 80%".
    long long score = 0, kills = 0, saves = 0, frames = 0, speed = 100, place = 0;
    numberField(round, "score", score);
    numberField(round, "kills", kills);
    numberField(round, "saves", saves);
    numberField(round, "frames", frames);
    numberField(round, "speed", speed);
    const std::string name = textField(round, "name");
    std::string table = "the world table";
    if (speed != 100) {
        table += " at " + std::to_string(speed) + "%";
    }
    std::printf("checked: %s scored %lld (%lld kills, %lld saves, %lld frames): ", name.c_str(), score, kills, saves,
                frames);
    if (numberField(round, "place", place)) {
        std::printf("place %lld on %s\n", place, table.c_str());
    } else {
        std::printf("no place on %s\n", table.c_str());
    }
}

// The round's verdict, asked for until it comes or the wait runs out.
int awaitVerdict(const std::string& base, const std::string& id, Clock::time_point deadline, int waitSeconds)
{
    // The id is the table's own text, so it is escaped to remain one path segment: "a/b" becomes
    // "a%2Fb".
    char* escaped = curl_easy_escape(nullptr, id.c_str(), static_cast<int>(id.size()));
    const std::string url = base + "/api/rounds/" + (escaped != nullptr ? escaped : "");
    curl_free(escaped);
    std::chrono::milliseconds pause(100);
    for (;;) {
        const Answer answer = ask(url, nullptr, nullptr, deadline);
        const std::string status = textField(answer.body, "status");
        if (answer.status == 200 && status == "checked") {
            printChecked(answer.body);
            return sentChecked;
        }
        if (answer.status == 200 && status == "refused") {
            return refused(answer.body, "the table gave no reason");
        }
        // A 503 or a failed transfer (status 0 with `failure` set) is passed over and asked again;
        // other statuses end the wait.
        if (answer.status != 200 && answer.status != 503 && answer.failure.empty()) {
            return failure("the world table answered HTTP " + std::to_string(answer.status) + " for round " + id);
        }
        if (answer.status == 200 && status != "queued") {
            return failure("the world table gave round " + id + " an answer without a verdict");
        }
        // Gives up as soon as the next pause would reach the deadline. With one second left and
        // instant answers, it asks at 0, 100, 300 and 700 ms, then stops, since 700 + 800 passes
        // 1000.
        if (Clock::now() + pause >= deadline) {
            return failure("no verdict from the world table within " + std::to_string(waitSeconds) + " s: round " + id +
                           " is still " + (status.empty() ? std::string("unanswered") : status));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(1000));
    }
}

int send(const char* url, const char* path, int waitSeconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    std::string base = url;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    std::vector<uint8_t> bytes;
    std::string why;
    // The file is checked before the folder and key are touched, so a bad file leaves no new key
    // behind. Any reading error, even a missing file, ends with the refused status.
    if (!readRound(path, bytes, why)) {
        return failure(std::string(path) + ": " + why, sentRefused);
    }
    const std::string folder = playerFolder();
    if (folder.empty()) {
        return failure("no folder for the player key: HOME is not an absolute path and the account has none");
    }
    if (!makeFolders(folder)) {
        return failure("cannot make " + folder + ": " + std::strerror(errno));
    }
    char key[tableKeyDigits + 1];
    char keyWhy[PATH_MAX + 100];
    const TableKeyResult keyResult = loadOrMakeTableKey(folder.c_str(), key, keyWhy, sizeof keyWhy);
    if (keyResult == TableKeyResult::Failed) {
        return failure(keyWhy);
    }
    // From here each branch sets `status` instead of returning, so the matching cleanup below is
    // reached.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const Answer answer = ask(base + "/api/rounds", &bytes, key, deadline);
    int status = notSent;
    const std::string id = textField(answer.body, "id");
    // Tested first, because a failed transfer has status 0 and would otherwise be reported as HTTP
    // 0.
    if (!answer.failure.empty()) {
        status = failure("cannot send to " + base + ": " + answer.failure);
    } else if (answer.status == 422) {
        status = refused(answer.body, "the table gave no reason");
    } else if (answer.status == 409) {
        status = refused(answer.body, "the name is held by another player");
    } else if (answer.status == 413) {
        status = failure("refused: too large for the world table", sentRefused);
    } else if (answer.status == 429) {
        status = failure("the world table takes no more rounds from this player or address for now: try later");
    } else if (answer.status == 503) {
        status = failure("the world table is not taking rounds at the moment (HTTP 503): try later");
    } else if ((answer.status == 200 || answer.status == 202) && !id.empty()) {
        status = awaitVerdict(base, id, deadline, waitSeconds);
    } else if (answer.status == 200 || answer.status == 202) {
        status = failure("the world table took the round but named no round to ask after");
    } else {
        status = failure("the world table answered HTTP " + std::to_string(answer.status));
    }
    curl_global_cleanup();
    // The key's place is told only when this run made the key and the round was checked.
    if (status == sentChecked && keyResult == TableKeyResult::Made) {
        std::printf("your player key, which holds your names on the table: %s/%s\n", folder.c_str(), tableKeyFile);
    }
    return status;
}

} // namespace

int sendCommand(int count, char** words)
{
    int waitSeconds = defaultWaitSeconds;
    if (count == 4 && std::strcmp(words[2], "--wait") == 0) {
        char* end = nullptr;
        const long value = std::strtol(words[3], &end, 10);
        // Rejects an empty word, trailing text such as "10s" and values out of range. A number too
        // big for long is clamped by strtol and fails the upper limit, so the cast to int below
        // loses nothing.
        if (end == words[3] || *end != '\0' || value < 1 || value > longestWaitSeconds) {
            std::fprintf(stderr, "shoalward-replay: --wait takes 1 to %d seconds\n", longestWaitSeconds);
            return sendUsage;
        }
        waitSeconds = static_cast<int>(value);
    } else if (count != 2) {
        std::fprintf(stderr, "usage: shoalward-replay --send URL FILE [--wait SECONDS]\n");
        return sendUsage;
    }
    return send(words[0], words[1], waitSeconds);
}

#else

// Keeps the same signature, so main calls it without knowing how the program was built.
int sendCommand(int, char**)
{
    std::fprintf(stderr, "shoalward-replay: this build cannot send rounds (built without libcurl)\n");
    return 2;
}

#endif
