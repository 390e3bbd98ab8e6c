#include "device/device_name.h"

#include <cstring>

bool names_the_device(MIDIEndpointRef destination) {
    StringRef string = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyName, &string);
    if (string == nullptr) return false;
    char name[64] = {};
    // A name that does not fit or convert leaves the buffer all zero.
    platform::string_get_mac_roman(string, name, sizeof name);
    platform::string_release(string);
    return std::memcmp(name, device_name, sizeof device_name) == 0;
}
