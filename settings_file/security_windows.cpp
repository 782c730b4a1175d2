#include "settings_file/security_windows.h"

#include <aclapi.h>
#include <mutex>
#include <string>
#include <vector>

namespace settings_file {

namespace {

// The rights that let a holder put a name of its choosing into a folder, or
// give itself those rights.
constexpr ACCESS_MASK kAddsNames =
    FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

class Owners {
public:
    std::uint32_t numberOf(PSID sid)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        mine();
        return numberLocked(sid, 0);
    }

    std::uint32_t currentOwner()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return mine();
    }

private:
    struct Known {
        std::string sid;
        std::uint32_t number;
    };

    static std::string bytesOf(PSID sid) { return std::string(static_cast<const char*>(sid), GetLengthSid(sid)); }

    // `number` 0: a new one.
    std::uint32_t numberLocked(PSID sid, std::uint32_t number)
    {
        const std::string bytes = bytesOf(sid);
        for (const Known& known : known_)
            if (known.sid == bytes)
                return known.number;
        known_.push_back({bytes, number != 0 ? number : ++last_});
        return known_.back().number;
    }

    // The token's user and default owner, once; kUnknownOwner's counterpart
    // (a number no SID has) if the token cannot be read.
    std::uint32_t mine()
    {
        if (mine_ != 0)
            return mine_;
        mine_ = ++last_;
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return mine_;
        for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            DWORD size = 0;
            GetTokenInformation(token, kind, nullptr, 0, &size);
            std::vector<char> buffer(size);
            if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size))
                continue;
            const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
            numberLocked(sid, mine_);
        }
        CloseHandle(token);
        return mine_;
    }

    std::mutex mutex_;
    std::vector<Known> known_;
    std::uint32_t last_ = 0;
    std::uint32_t mine_ = 0;
};

Owners& owners()
{
    static Owners table;
    return table;
}

// The system and the administrators may write anything, as root may on
// POSIX: they make no folder shared.
bool countsAsOthers(PSID sid, PSID owner)
{
    return !EqualSid(sid, owner) && !IsWellKnownSid(sid, WinLocalSystemSid)
        && !IsWellKnownSid(sid, WinBuiltinAdministratorsSid) && !IsWellKnownSid(sid, WinCreatorOwnerSid);
}

bool othersMayAdd(const ACL* list, PSID owner)
{
    // No access list at all lets everybody do everything.
    if (list == nullptr)
        return true;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(list), i, &entry))
            return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Only handed down to what is made inside.
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
            // Both begin with the header, the mask and the SID.
            const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
            if ((allowed->Mask & kAddsNames) != 0 && countsAsOthers(const_cast<DWORD*>(&allowed->SidStart), owner))
                return true;
            break;
        }
        // Whom an object entry allows is not read here: taken as anybody.
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
            if ((static_cast<const ACCESS_ALLOWED_OBJECT_ACE*>(entry)->Mask & kAddsNames) != 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

std::uint32_t currentOwner()
{
    return owners().currentOwner();
}

DWORD ownerOf(HANDLE file, std::uint32_t& owner, bool& othersMayAddNames)
{
    PSID sid = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
        &sid, nullptr, &list, nullptr, &descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    owner = sid != nullptr ? owners().numberOf(sid) : kUnknownOwner;
    othersMayAddNames = sid == nullptr || othersMayAdd(list, sid);
    LocalFree(descriptor);
    return ERROR_SUCCESS;
}

bool keepsAccessLists(HANDLE file)
{
    DWORD flags = 0;
    // Unknown: taken as keeping them, so that their calls are made and say.
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return true;
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

} // namespace settings_file
