// A throw-away resource root for tests that need files the game's own resources must not
// carry (broken templates, same-named templates in two folders). It becomes the resource
// root while alive; the previous root comes back and the folder is deleted afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace winery::test {

class TempResourceRoot {
public:
    TempResourceRoot() : m_previous(engine::Resources::Root()) {
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("winery-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_dir / "res");
        engine::Resources::SetRoot((m_dir / "res").string());
    }
    ~TempResourceRoot() {
        engine::Resources::SetRoot(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempResourceRoot(const TempResourceRoot&) = delete;
    TempResourceRoot& operator=(const TempResourceRoot&) = delete;

    // Writes `bytes` to `relative` under the root ("Prefab/A/Thing.json"), making folders.
    void Write(std::string_view relative, std::string_view bytes) const { WriteAt(m_dir / "res" / relative, bytes); }
    // Writes a file beside the root, outside it, for confinement tests.
    void WriteOutside(std::string_view relative, std::string_view bytes) const { WriteAt(m_dir / relative, bytes); }

private:
    static void WriteAt(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_previous;
    std::filesystem::path m_dir;
};

}  // namespace winery::test
