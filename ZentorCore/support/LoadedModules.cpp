/*
 * Builds a text listing of the modules mapped into this process by walking them with
 * dl_iterate_phdr. The callback appends to one string, which is also its only state: while that
 * string is empty, the module at hand is the first one, the executable. Build ids come from the
 * note segments already in memory, so no module file has to be opened.
 */
#include "ZentorCore/support/LoadedModules.h"

#include "ZentorCore/platform/Hex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <span>
#include <unistd.h>

namespace zentor::LoadedModules {

namespace {

// Sixteen hex digits, most significant first.
std::string hexAddress(std::uintptr_t address) {
    // Leading zeros are kept, so 0x1234 becomes 0x0000000000001234.
    std::string text = "0x";
    for (int shift = 56; shift >= 0; shift -= 8) appendHexByte(text, static_cast<std::uint8_t>(address >> shift));
    return text;
}

constexpr std::size_t noteAlignment = 4;

// Rounds up to the next multiple of 4: 5 gives 8, while 4 and 0 stay as they are.
constexpr std::size_t aligned(std::size_t size) { return (size + noteAlignment - 1) / noteAlignment * noteAlignment; }

// The GNU build id among the module's notes, in hex; empty when it has none.
std::string buildId(const dl_phdr_info& module) {
    for (int index = 0; index < module.dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = module.dlpi_phdr[index];
        if (header.p_type != PT_NOTE) continue;
        // p_vaddr is relative to the load address, so the sum is where the segment really lies.
        const auto* note = reinterpret_cast<const unsigned char*>(module.dlpi_addr + header.p_vaddr);
        std::size_t offset = 0;
        while (offset + sizeof(ElfW(Nhdr)) <= header.p_memsz) {
            ElfW(Nhdr) noteHeader;
            std::memcpy(&noteHeader, note + offset, sizeof noteHeader);
            const std::size_t nameAt = offset + sizeof noteHeader;
            // Name and description are each padded to four bytes. A 4-byte name and a 20-byte
            // description put the next note 12 + 4 + 20 = 36 bytes on.
            const std::size_t descriptionAt = nameAt + aligned(noteHeader.n_namesz);
            const std::size_t next = descriptionAt + aligned(noteHeader.n_descsz);
            // Sizes reaching past the segment end its walk before name or description is read;
            // later segments are still searched.
            if (next > header.p_memsz) break;
            // The name's size counts its terminating NUL, which the comparison of four bytes
            // includes.
            if (noteHeader.n_type == NT_GNU_BUILD_ID && noteHeader.n_namesz == 4 &&
                std::memcmp(note + nameAt, "GNU", 4) == 0) {
                return hexText(std::span<const std::uint8_t>(note + descriptionAt, noteHeader.n_descsz));
            }
            offset = next;
        }
    }
    return {};
}

std::string executablePath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator and cuts silently, so a completely filled buffer may hold a
    // shortened path and is refused.
    return length > 0 && static_cast<std::size_t>(length) < sizeof path
               ? std::string(path, static_cast<std::size_t>(length))
               : std::string("(executable)");
}

int describeModule(dl_phdr_info* module, std::size_t, void* data) {
    auto& lines = *static_cast<std::string*>(data);
    // The executable comes first and has no name of its own.
    const bool executable = lines.empty();
    std::string path = module->dlpi_name != nullptr ? module->dlpi_name : "";
    if (path.empty()) {
        // A later module without a name is skipped. The result is still 0, since any other value
        // would end the iteration.
        if (!executable) return 0;
        path = executablePath();
    }
    const std::string id = buildId(*module);
    lines += hexAddress(module->dlpi_addr) + " build-id " + (id.empty() ? "none" : id) + " " + path + "\n";
    return 0;
}

}  // namespace

std::string describe() {
    std::string lines;
    ::dl_iterate_phdr(describeModule, &lines);
    return lines;
}

}  // namespace zentor::LoadedModules
