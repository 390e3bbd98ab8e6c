#include "platform/alsa/destination_refs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr Address kDevice{20, 0};
constexpr Address kSecondPort{20, 1};
constexpr Address kOther{128, 0};

class Refs : public testing::Test {
protected:
    // About 128 KiB: on the heap, fresh for each test.
    std::unique_ptr<DestinationRefs> refs = std::make_unique<DestinationRefs>();

    bool current(MIDIEndpointRef ref) const {
        Address ignored{};
        return refs->current(ref, &ignored);
    }
};

TEST_F(Refs, AReferenceNamesItsAddressWhileCurrent) {
    for (const Address address : {Address{0, 0}, kDevice, Address{255, 255}, Address{14, 0}}) {
        SCOPED_TRACE(testing::Message() << address.client << ":" << address.port);
        const MIDIEndpointRef ref = refs->ref_at(address);
        EXPECT_TRUE(DestinationRefs::is_destination(ref));
        Address read{999, 999};
        ASSERT_TRUE(refs->current(ref, &read));
        EXPECT_EQ(read, address);
        EXPECT_EQ(refs->ref_at(address), ref) << "the same life, the same reference";
    }
    Address untouched{7, 7};
    EXPECT_FALSE(refs->current(0, &untouched));
    EXPECT_FALSE(refs->current(0x1000'0001u, &untouched)) << "a client reference is no destination";
    EXPECT_EQ(untouched, (Address{7, 7}));
}

// Which references of kDevice, kSecondPort and kOther each event ends.
TEST_F(Refs, EachEndEndsTheReferencesItConcernsAndNoOthers) {
    struct Case {
        const char* name;
        void (*end)(DestinationRefs&);
        bool device, second_port, other;  // still current afterwards
    };
    const Case cases[] = {
        {"the port ended", [](DestinationRefs& r) { r.port_ended(kDevice); }, false, true, true},
        {"its client ended or renamed", [](DestinationRefs& r) { r.client_changed(kDevice.client); }, false, false,
         true},
        {"announcements went unread", [](DestinationRefs& r) { r.all_ended(); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MIDIEndpointRef device = refs->ref_at(kDevice);
        const MIDIEndpointRef second = refs->ref_at(kSecondPort);
        const MIDIEndpointRef other = refs->ref_at(kOther);
        c.end(*refs);
        EXPECT_EQ(current(device), c.device);
        EXPECT_EQ(current(second), c.second_port);
        EXPECT_EQ(current(other), c.other);
        EXPECT_EQ(current(refs->ref_at(kDevice)), true) << "the address's next life";
        if (!c.device) {
            EXPECT_NE(refs->ref_at(kDevice), device) << "a new life, a new reference";
        }
    }
}

// The generation is 15 bits of a sum of 16-bit counters: a port that ended
// 32768 times reads as its first life again, and however far the counters
// run, a reference keeps its address and its destination bit.
TEST_F(Refs, TheGenerationWrapsAfter32768LivesWithoutTouchingTheAddress) {
    const MIDIEndpointRef first = refs->ref_at(kOther);
    for (int life = 1; life < 32768; ++life) {
        refs->port_ended(kOther);
        ASSERT_NE(refs->ref_at(kOther), first) << "life " << life;
    }
    refs->port_ended(kOther);
    EXPECT_EQ(refs->ref_at(kOther), first);
    EXPECT_TRUE(current(first));

    for (int i = 0; i < 70000; ++i) {
        refs->port_ended(kOther);
        refs->client_changed(kOther.client);
        refs->all_ended();
    }
    const MIDIEndpointRef late = refs->ref_at(kOther);
    EXPECT_TRUE(DestinationRefs::is_destination(late));
    EXPECT_EQ(DestinationRefs::address_of(late), kOther);
    EXPECT_TRUE(current(late));
}

// Announcements lost: the destinations whose connections still stand keep
// their references (each once, however often it is named), every other
// reference ends, and the kept ones still end with their port.
TEST_F(Refs, AnOverflowKeepsTheStandingConnectionsAndEndsTheDroppedOnes) {
    refs->port_ended(kSecondPort);  // a kept port whose counter is not at 0
    const MIDIEndpointRef device = refs->ref_at(kDevice);
    const MIDIEndpointRef second = refs->ref_at(kSecondPort);
    const MIDIEndpointRef dropped = refs->ref_at(kOther);
    const MIDIEndpointRef unconnected = refs->ref_at({20, 2});

    // Two of our ports connected to the device, given out of order.
    std::vector<Address> standing{kSecondPort, kDevice, kDevice};
    refs->all_ended_except(standing);

    EXPECT_TRUE(current(device));
    EXPECT_TRUE(current(second));
    EXPECT_EQ(refs->ref_at(kDevice), device);
    EXPECT_FALSE(current(dropped));
    EXPECT_FALSE(current(unconnected));

    refs->all_ended_except(standing);  // a second overflow, the same connections
    EXPECT_TRUE(current(device));
    refs->all_ended_except({});  // and one where none stands any more
    EXPECT_FALSE(current(device));
    EXPECT_FALSE(current(second));

    const MIDIEndpointRef back = refs->ref_at(kDevice);
    refs->port_ended(kDevice);
    EXPECT_FALSE(current(back)) << "a kept address's port still ends";
}

}  // namespace
