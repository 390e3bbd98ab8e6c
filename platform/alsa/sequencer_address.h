#pragma once

// A sequencer address: client 0 to 255, port 0 to 255.
struct Address {
    unsigned client;
    unsigned port;

    friend bool operator==(Address, Address) = default;
    friend bool operator<(Address a, Address b) { return a.client != b.client ? a.client < b.client : a.port < b.port; }
};
