/*
 * Tests VirtualMouse, an in-memory model of a mouse seen as two products that are enumerated and
 * opened like hidraw devices. Feature reports built with command() check how the mouse validates
 * commands, applies them to its MouseConfig, records violations, answers the status query and
 * reassembles multi-packet macros. Further tests cover the exchange log timed by the manual clock,
 * the change reports sent when its buttons are pressed, plugging and unplugging by product or
 * node, padding of the enumeration list, and blocking reads ended by interrupt, unplug or the
 * mouse's destruction.
 */
#include "device/hid/VirtualMouse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace vexmo::hid {
namespace {

using Report = std::array<uint8_t, 33>;
// Change reports go out through kFirst while it is plugged in, and through kSecond otherwise.
constexpr uint16_t kFirst = 0x5B2E;
constexpr uint16_t kSecond = 0x5B2F;

// Lays out a feature report: 0x0C, 0x01, the command, 0, 0x2A, then 0x00 for command 0x20 or 0x01
// otherwise, the length byte, and the payload from byte 7. For example, command(0x07, {2}) gives
// 0C 01 07 00 2A 01 01 02 followed by zeros. A non-negative length overrides the payload size, so
// tests can send a length that disagrees with the payload.
Report command(uint8_t cmd, std::vector<uint8_t> payload, int length = -1) {
    Report r{};
    r[0] = 0x0C;
    r[1] = 0x01;
    r[2] = cmd;
    r[4] = 0x2A;
    r[5] = cmd == 0x20 ? 0x00 : 0x01;
    r[6] = static_cast<uint8_t>(length < 0 ? payload.size() : length);
    std::copy(payload.begin(), payload.end(), r.begin() + 7);
    return r;
}

// Copies the report with one byte replaced, to break a single field of an otherwise valid command.
Report with(Report r, size_t index, uint8_t value) {
    r[index] = value;
    return r;
}

// The packets of command 0x0E that carry the steps of macro `number`.
std::vector<Report> macroPackets(uint8_t number, const std::vector<uint8_t>& steps) {
    // Takes the ceiling of the step bytes over 25, with a minimum of one, so an empty macro still
    // sends one packet. For example, 30 bytes give (30+24)/25 = 2 packets and 150 bytes give 6.
    const size_t count = std::max<size_t>(1, (steps.size() + 24) / 25);
    std::vector<Report> packets;
    for (size_t p = 0; p < count; ++p) {
        const size_t from = 25 * p;
        // Each full packet carries 25 bytes and the last one carries the rest. The inner min stops
        // the subtraction from wrapping when there are no steps. For 30 bytes the chunks are 25
        // and 5.
        const size_t chunk = std::min<size_t>(25, steps.size() - std::min(from, steps.size()));
        std::vector<uint8_t> payload = {number};
        payload.insert(payload.end(), steps.begin() + from, steps.begin() + from + chunk);
        // The length byte also counts the macro number, so it is 26 and 6 for those chunks.
        Report r = command(0x0E, payload, static_cast<int>(chunk + 1));
        // Byte 5 holds the packet index in the high nibble and the packet count in the low one:
        // 0x02 and 0x12 for two packets.
        r[5] = static_cast<uint8_t>(p << 4 | (count & 0x0F));
        packets.push_back(r);
    }
    return packets;
}

// Each step is three bytes: 0x30 (with bit 7 set on every odd step), then 0x32 and 0x04. So count
// steps give 3 × count bytes.
std::vector<uint8_t> steps(size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(0x30 | (i & 1) << 7), 0x32, 0x04});
    }
    return bytes;
}

class VirtualMouseTest : public ::testing::Test {
protected:
    std::unique_ptr<Device> openWhere(uint16_t product,
                                      const std::function<bool(const InterfaceInfo&)>& pick) {
        for (const InterfaceInfo& i : mouse.enumerate()) {
            if (i.product == product && pick(i)) return mouse.open(i.path);
        }
        return nullptr;
    }
    // The feature interface is the one with 33-byte feature reports, and the input interface is
    // the one with 33-byte input reports.
    std::unique_ptr<Device> openFeature(uint16_t product) {
        return openWhere(product,
                         [](const InterfaceInfo& i) { return i.featureReportLength == 33; });
    }
    std::unique_ptr<Device> openInput(uint16_t product) {
        return openWhere(product, [](const InterfaceInfo& i) { return i.inputReportLength == 33; });
    }
    bool send(Device& device, const Report& r) { return device.setFeature(r); }

    // The clock is declared first because the mouse is built on it.
    ManualClock clock;
    VirtualMouse mouse{clock};
};

// Besides its single input and feature interfaces, each product lists at least three others, and
// the input interface reports no feature length.
TEST_F(VirtualMouseTest, EachProductHasOneInputAndOneFeatureInterfaceOf33Bytes) {
    const std::vector<InterfaceInfo> list = mouse.enumerate();
    for (uint16_t product : {kFirst, kSecond}) {
        SCOPED_TRACE(product);
        int inputs = 0, features = 0, others = 0;
        int inputAt = -1, featureAt = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].product != product) continue;
            EXPECT_EQ(list[i].vendor, VirtualMouse::kVendor);
            if (list[i].inputReportLength == 33) {
                ++inputs;
                inputAt = static_cast<int>(i);
                EXPECT_EQ(list[i].featureReportLength, 0);
            } else if (list[i].featureReportLength == 33) {
                ++features;
                featureAt = static_cast<int>(i);
            } else {
                ++others;
            }
        }
        EXPECT_EQ(inputs, 1);
        EXPECT_EQ(features, 1);
        EXPECT_GE(others, 3);
        // The second product lists its feature collection first.
        EXPECT_EQ(featureAt < inputAt, product == kSecond);
    }
}

TEST_F(VirtualMouseTest, PaddingPlacesTheInterfacesAtChosenPositions) {
    const std::vector<InterfaceInfo> plain = mouse.enumerate();
    const auto isFeature = [](const InterfaceInfo& i) {
        return i.product == kSecond && i.featureReportLength == 33;
    };
    const size_t at = std::find_if(plain.begin(), plain.end(), isFeature) - plain.begin();
    // Inserts 150 − at padding entries before 0x5B2F's first interface, moving its feature
    // interface from index at to 150; with at = 9 that is 141 entries.
    mouse.setPadding(kSecond, 150 - at);
    const std::vector<InterfaceInfo> padded = mouse.enumerate();
    ASSERT_GT(padded.size(), 150u);
    EXPECT_TRUE(isFeature(padded[150]));
    // The padding sits right before the product's first interface.
    const size_t first = std::find_if(padded.begin(), padded.end(),
                                      [](const InterfaceInfo& i) { return i.product == kSecond; }) -
                         padded.begin();
    // The entry just before the product's first interface is padding: it has another vendor, yet
    // it can still be opened.
    EXPECT_NE(padded[first - 1].vendor, VirtualMouse::kVendor);
    EXPECT_NE(mouse.open(padded[first - 1].path), nullptr);
    // The padding adds no entry that looks like the feature interface.
    EXPECT_EQ(std::count_if(padded.begin(), padded.end(), isFeature), 1);
}

struct ValidCase {
    const char* name;
    Report report;
    std::function<void(MouseConfig&)> change;
};

class ValidCommands : public VirtualMouseTest, public ::testing::WithParamInterface<ValidCase> {};

// Each valid command, sent through 0x5B2E, must change the factory config by exactly the case's
// change and record no violation.
TEST_P(ValidCommands, AreAppliedWithoutViolations) {
    const auto device = openFeature(kFirst);
    ASSERT_TRUE(send(*device, GetParam().report));
    MouseConfig expected = MouseConfig::factory();
    GetParam().change(expected);
    EXPECT_EQ(mouse.config(), expected);
    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
}

// Byte 0 packs the active level in the high nibble and the enabled-level count in the low one, as
// the invalid cases' messages show. So 0x36 is level 3 of 6 and 0x3F is the mask of those six
// levels; the payload is 18 bytes in all.
const std::vector<uint8_t> kDpi = {0x36, 0x3F, 1,    0, 2, 0, 3, 0, 4,
                                   0,    0x2C, 0x01, 0, 0, 0, 0, 0, 0};
// 24 colour bytes; the same payload with length byte 18 is refused below.
const std::vector<uint8_t> kColours = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                       13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// Mode 2 with 0x22 and six colours of three bytes each, 18 bytes in all; mode 2 with eight colours
// is refused.
std::vector<uint8_t> lightingMode2() {
    std::vector<uint8_t> p = {2, 0x22, 6};
    for (uint8_t i = 0; i < 18; ++i)
        p.push_back(i);
    return p;
}

// Cases of note: DpiAllEightLevels sends 14 bytes with length 18 and expects all 18 stored, the
// last four being zero. LightingModeWithoutPayload, with length 0, clears the lighting bytes. The
// status query leaves the config alone.
INSTANTIATE_TEST_SUITE_P(
    VirtualMouse, ValidCommands,
    ::testing::Values(
        ValidCase{"Button", command(0x04, {3, 0x90, 0x21, 0x05}),
                  [](MouseConfig& c) { c.buttons[3] = {0x90, 0x21, 0x05}; }},
        ValidCase{"Dpi", command(0x05, kDpi),
                  [](MouseConfig& c) { std::copy(kDpi.begin(), kDpi.end(), c.dpi.begin()); }},
        ValidCase{"DpiAllEightLevels",
                  command(0x05, {0x88, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, 18),
                  [](MouseConfig& c) {
                      c.dpi = {0x88, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0};
                  }},
        ValidCase{"Colours", command(0x06, kColours),
                  [](MouseConfig& c) {
                      std::copy(kColours.begin(), kColours.end(), c.dpiColours.begin());
                  }},
        ValidCase{"Polling", command(0x07, {2}), [](MouseConfig& c) { c.pollingCode = 2; }},
        ValidCase{"LightingMode2", command(0x08, lightingMode2()),
                  [](MouseConfig& c) { c.lighting = lightingMode2(); }},
        ValidCase{"LightingMode0", command(0x08, {0, 0x22}),
                  [](MouseConfig& c) { c.lighting = {0, 0x22}; }},
        ValidCase{"LightingMode7", command(0x08, {7, 0x13, 0, 255, 0, 0x6A, 0, 0xFA}),
                  [](MouseConfig& c) { c.lighting = {7, 0x13, 0, 255, 0, 0x6A, 0, 0xFA}; }},
        ValidCase{"LightingModeWithoutPayload", command(0x08, {12, 0x22}, 0),
                  [](MouseConfig& c) { c.lighting.clear(); }},
        ValidCase{"Lift", command(0x09, {1, 0}), [](MouseConfig& c) { c.liftCode = 1; }},
        ValidCase{"Debounce", command(0x0A, {13}), [](MouseConfig& c) { c.debounce = 13; }},
        ValidCase{"Power", command(0x0B, {10, 1}),
                  [](MouseConfig& c) {
                      c.powerDownTime = 10;
                      c.moveLighting = 1;
                  }},
        ValidCase{"MotionWakeup", command(0x0C, {2}), [](MouseConfig& c) { c.motionWakeup = 2; }},
        ValidCase{"StatusQueryChangesNothing", command(0x20, {}), [](MouseConfig&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    Report report;
    const char* fault;
};

class InvalidCommands : public VirtualMouseTest,
                        public ::testing::WithParamInterface<InvalidCase> {};

// An invalid report is not applied and yields exactly one violation, which names the fault and
// starts with the product 5b2e.
TEST_P(InvalidCommands, AreRecordedAndNotApplied) {
    const auto device = openFeature(kFirst);
    send(*device, GetParam().report);
    EXPECT_EQ(mouse.config(), MouseConfig::factory());
    const std::vector<std::string> v = mouse.violations();
    ASSERT_EQ(v.size(), 1u) << (v.empty() ? "" : v[0]);
    EXPECT_NE(v[0].find(GetParam().fault), std::string::npos) << v[0];
    EXPECT_EQ(v[0].rfind("5b2e", 0), 0u) << v[0];
}

// Byte 1 must be 0x01 except in a restore, byte 3 must be zero, and byte 5 must be 0x01 for
// commands other than 0x20. A nonzero byte past the payload is refused, and restore command 0x0F
// is refused through 0x5B2E.
INSTANTIATE_TEST_SUITE_P(
    VirtualMouse, InvalidCommands,
    ::testing::Values(
        InvalidCase{"Byte1", with(command(0x07, {2}), 1, 0x02), "byte 1 is 0x02"},
        InvalidCase{"Byte1ZeroOutsideRestore", with(command(0x07, {2}), 1, 0x00), "byte 1"},
        InvalidCase{"Byte3", with(command(0x07, {2}), 3, 0x01), "byte 3 is 0x01"},
        InvalidCase{"Byte5", with(command(0x07, {2}), 5, 0x00), "byte 5 is 0x00"},
        InvalidCase{"UnknownCommand", command(0x11, {1}), "unknown command"},
        InvalidCase{"ButtonLength", command(0x04, {3, 0x10, 0x01}), "length byte 3, expected 4"},
        InvalidCase{"ButtonNumber", command(0x04, {6, 0x10, 0x01, 0x00}), "device button 6"},
        InvalidCase{"DpiLevelAboveCount",
                    command(0x05, {0x76, 0x3F, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, 18),
                    "active level 7 outside the 6"},
        InvalidCase{"DpiLevelZero", command(0x05, {0x06, 0x3F, 1, 0}, 18), "active level 0"},
        InvalidCase{"DpiCountNotMask", command(0x05, {0x15, 0x3F, 1, 0}, 18),
                    "5 enabled levels but mask 0x3f"},
        InvalidCase{"DpiLevelsSixAndSeven",
                    command(0x05, {0x16, 0x3F, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}, 18),
                    "levels 6 and 7"},
        InvalidCase{"ColoursLength", command(0x06, kColours, 0x12), "length byte 18"},
        InvalidCase{"PollingCode", command(0x07, {3}), "polling code 3"},
        InvalidCase{"LightingLengthForMode", command(0x08, {1, 0x22, 1}, 2),
                    "length byte 2, expected 3"},
        InvalidCase{"LightingColourCount", command(0x08, {2, 0x22, 8}), "mode 2 with 8 colours"},
        InvalidCase{"LightingStrayByte", with(command(0x08, {0, 0x22}), 12, 0x55),
                    "byte 12 past the payload"},
        InvalidCase{"LiftCode", command(0x09, {3, 0}), "lift-off code 3"},
        InvalidCase{"LiftSecondByte", command(0x09, {1, 1}), "byte 8 is 0x01"},
        InvalidCase{"DebounceStrayByte", command(0x0A, {12, 7}, 1), "byte 8 past the payload"},
        InvalidCase{"StatusWithPayload", command(0x20, {}, 1), "length byte 1, expected 0"},
        InvalidCase{"RestoreThroughFirstProduct", command(0x0F, {0xFF}),
                    "sent through product 5b2e"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sends five refused transfers: a 32-byte set, a set with report number 0x0B, a set and a get on
// the input interface, and a 20-byte get. Each returns false and counts a violation, but none is
// applied or logged.
TEST_F(VirtualMouseTest, TransfersOfTheWrongShapeOrPlaceFail) {
    const auto feature = openFeature(kFirst);
    const auto input = openInput(kFirst);
    Report report = command(0x07, {2});
    EXPECT_FALSE(feature->setFeature(std::span(report).first(32)));
    EXPECT_FALSE(feature->setFeature(with(report, 0, 0x0B)));
    EXPECT_FALSE(input->setFeature(report));
    Report reply{};
    reply[0] = 0x0C;
    EXPECT_FALSE(input->getFeature(reply));
    EXPECT_FALSE(feature->getFeature(std::span(reply).first(20)));
    EXPECT_EQ(mouse.violations().size(), 5u);
    EXPECT_EQ(mouse.config(), MouseConfig::factory());
    EXPECT_TRUE(mouse.log().empty());
}

// Ten steps make 30 bytes sent in two packets with lengths 26 and 6. An empty macro goes in one
// packet, and 50 steps (150 bytes) go in six. Each macro is stored under its number.
TEST_F(VirtualMouseTest, MacroPacketsAreReassembled) {
    const auto device = openFeature(kFirst);
    const std::vector<Report> packets = macroPackets(1, steps(10));
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0][5], 0x02);
    EXPECT_EQ(packets[1][5], 0x12);
    EXPECT_EQ(packets[0][6], 26);
    EXPECT_EQ(packets[1][6], 6);
    for (const Report& p : packets)
        ASSERT_TRUE(send(*device, p));
    for (const Report& p : macroPackets(2, {}))
        ASSERT_TRUE(send(*device, p));
    for (const Report& p : macroPackets(3, steps(50)))
        ASSERT_TRUE(send(*device, p));

    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
    const MouseConfig config = mouse.config();
    ASSERT_EQ(config.macros.size(), 3u);
    EXPECT_EQ(config.macros.at(1), steps(10));
    EXPECT_EQ(config.macros.at(2), std::vector<uint8_t>{});
    EXPECT_EQ(config.macros.at(3), steps(50));
}

struct MacroFault {
    const char* name;
    std::function<std::vector<Report>()> packets;
    const char* fault;
};

class MacroFaults : public VirtualMouseTest, public ::testing::WithParamInterface<MacroFault> {};

// A faulty packet sequence leaves no macro stored, and the first violation must name the fault.
TEST_P(MacroFaults, AreRecordedAndTheMacroIsNotStored) {
    const auto device = openFeature(kFirst);
    for (const Report& p : GetParam().packets())
        send(*device, p);
    const std::vector<std::string> v = mouse.violations();
    ASSERT_FALSE(v.empty());
    EXPECT_NE(v[0].find(GetParam().fault), std::string::npos) << v[0];
    EXPECT_TRUE(mouse.config().macros.empty());
}

INSTANTIATE_TEST_SUITE_P(VirtualMouse, MacroFaults,
                         ::testing::Values(MacroFault{"OutOfOrder",
                                                      [] {
                                                          // Twenty steps are 60 bytes in three packets;
                                                          // sending packet 1 first is out of order.
                                                          auto p = macroPackets(1, steps(20));
                                                          std::swap(p[0], p[1]);
                                                          return p;
                                                      },
                                                      "macro 1 packet 1 of 3 out of order"},
                                           MacroFault{"RestartedBeforeTheEnd",
                                                      [] {
                                                          // Putting the first packet again in place of the
                                                          // last starts macro 1 over, dropping the two packets
                                                          // already received.
                                                          auto p = macroPackets(1, steps(20));
                                                          p.back() = p.front();
                                                          return p;
                                                      },
                                                      "macro 1 abandoned after 2 of 3 packets"},
                                           MacroFault{"OtherMacroMidway",
                                                      [] {
                                                          // Byte 7 is the macro number, so the middle packet
                                                          // claims macro 2.
                                                          auto p = macroPackets(1, steps(20));
                                                          p[1] = with(p[1], 7, 2);
                                                          return p;
                                                      },
                                                      "macro 2 packet 1 of 3 out of order"},
                                           MacroFault{"CountTooHigh",
                                                      [] {
                                                          auto p = macroPackets(
                                                              1, steps(25));  // 75 bytes: 3 packets
                                                          // A fourth packet is added and byte 5 of all four is
                                                          // rewritten to a count of 4, which the 75 bytes do
                                                          // not need.
                                                          p.push_back(command(0x0E, {1}, 1));
                                                          for (size_t i = 0; i < p.size(); ++i)
                                                              p[i][5] = (i << 4) | 4;
                                                          return p;
                                                      },
                                                      "4 packets for 75 step bytes, expected 3"},
                                           MacroFault{"PartialStep",
                                                      [] {
                                                          // Raising the second packet's length to 7 adds one
                                                          // step byte 0x11, giving 25 + 6 = 31 bytes, which is
                                                          // not a multiple of three.
                                                          auto p = macroPackets(1, steps(10));
                                                          p[1][6] = 7;
                                                          p[1][7 + 6] = 0x11;
                                                          return p;
                                                      },
                                                      "31 step bytes"},
                                           MacroFault{"ShortMiddlePacket",
                                                      [] {
                                                          // Length 25 in the first packet leaves 24 step
                                                          // bytes, and the byte at index 32 is cleared so no
                                                          // stray byte remains past the payload.
                                                          auto p = macroPackets(1, steps(20));
                                                          p[0][6] = 25;
                                                          p[0][7 + 25] = 0;
                                                          return p;
                                                      },
                                                      "packet 0 of 3 carries 24 bytes"},
                                           MacroFault{"MacroNumber",
                                                      [] { return macroPackets(7, steps(1)); },
                                                      "macro number 7"},
                                           MacroFault{"PacketByte",
                                                      [] {
                                                          // 0x11 claims packet 1 of a count of 1.
                                                          auto p = macroPackets(1, steps(1));
                                                          p[0][5] = 0x11;
                                                          return p;
                                                      },
                                                      "packet byte 0x11"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualMouseTest, UnplugDropsAnUnfinishedMacroQuietly) {
    // Unplugging drops the unfinished macro without a violation. The device is reopened after
    // plugging in because the old one stays dead, and a new macro 1 is then stored normally.
    auto device = openFeature(kFirst);
    send(*device, macroPackets(1, steps(20))[0]);
    mouse.unplug(kFirst);
    mouse.plug(kFirst);
    device = openFeature(kFirst);
    for (const Report& p : macroPackets(1, steps(2)))
        send(*device, p);
    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
    EXPECT_EQ(mouse.config().macros.at(1), steps(2));
}

TEST_F(VirtualMouseTest, StatusQueryIsAnswered) {
    mouse.setSensorCode(0x60);
    mouse.setBattery(37, 2);
    const auto device = openFeature(kSecond);
    Report reply;
    // Filling with 0xFF shows which bytes the reply writes; before any query, byte 6 comes back as
    // 0.
    reply.fill(0xFF);
    reply[0] = 0x0C;
    ASSERT_TRUE(device->getFeature(reply));
    EXPECT_EQ(reply[6], 0) << "no status without a query";

    // After the query, the reply echoes 0x20 in byte 2 and carries the sensor code in byte 15, the
    // battery in byte 18 and the charging state in byte 19.
    ASSERT_TRUE(send(*device, command(0x20, {})));
    reply.fill(0xFF);
    reply[0] = 0x0C;
    ASSERT_TRUE(device->getFeature(reply));
    EXPECT_EQ(reply[0], 0x0C);
    EXPECT_EQ(reply[2], 0x20);
    EXPECT_EQ(reply[3], 0x00);
    EXPECT_NE(reply[6], 0);
    EXPECT_EQ(reply[15], 0x60);
    EXPECT_EQ(reply[18], 37);
    EXPECT_EQ(reply[19], 2);

    // The query is answered through the product it was sent to only.
    const auto other = openFeature(kFirst);
    // The first product's feature interface got no query, so its reply has 0 in byte 2.
    ASSERT_TRUE(other->getFeature(reply));
    EXPECT_EQ(reply[2], 0x00);
    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
}

TEST_F(VirtualMouseTest, RestoreBringsBackTheFactoryConfiguration) {
    const auto first = openFeature(kFirst);
    const auto second = openFeature(kSecond);
    send(*first, command(0x07, {8}));
    send(*first, command(0x04, {0, 0x90, 0x01, 0x00}));
    for (const Report& p : macroPackets(1, steps(3)))
        send(*first, p);
    ASSERT_NE(mouse.config(), MouseConfig::factory());

    // A restore is accepted through 0x5B2F with byte 1 set to 0x00. It brings back the whole
    // factory config, undoing the polling, button and macro changes.
    send(*second, with(command(0x0F, {0xFF}), 1, 0x00));
    EXPECT_EQ(mouse.config(), MouseConfig::factory());
    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
}

TEST_F(VirtualMouseTest, LogKeepsEveryExchangeWithProductDirectionAndTime) {
    const auto feature = openFeature(kFirst);
    const auto input = openInput(kFirst);
    // Log times come from the manual clock: 100, 110 and 115 ms after the advances.
    clock.advance(100);
    send(*feature, command(0x20, {}));
    clock.advance(10);
    Report reply{};
    reply[0] = 0x0C;
    feature->getFeature(reply);
    clock.advance(5);
    ASSERT_TRUE(mouse.pressDpiButton(3));

    const std::vector<VirtualMouse::LogEntry> log = mouse.log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].timeMs, 100);
    EXPECT_EQ(log[0].direction, ReportDirection::Set);
    const Report query = command(0x20, {});
    EXPECT_EQ(log[0].bytes, std::vector<uint8_t>(query.begin(), query.end()));
    EXPECT_EQ(log[1].timeMs, 110);
    EXPECT_EQ(log[1].direction, ReportDirection::Get);
    EXPECT_EQ(log[1].bytes[2], 0x20);
    EXPECT_EQ(log[2].timeMs, 115);
    EXPECT_EQ(log[2].direction, ReportDirection::In);
    for (const auto& entry : log)
        EXPECT_EQ(entry.product, kFirst);
    // line() gives the time, the direction, the product in hex, then the report bytes.
    EXPECT_EQ(log[2].line().substr(0, 26), "115 in 5b2e 05 06 00 01 03");
    mouse.clearLog();
    EXPECT_TRUE(mouse.log().empty());
}

TEST_F(VirtualMouseTest, ButtonsOnTheMouseAnnounceTheirChange) {
    const auto input = openInput(kFirst);
    // Each accepted press queues one 33-byte input report and the refused presses queue nothing,
    // so exactly two reads follow.
    ASSERT_TRUE(mouse.pressDpiButton(4));
    ASSERT_TRUE(mouse.pressPollingButton(0x04));
    EXPECT_FALSE(mouse.pressDpiButton(7));  // six levels enabled
    EXPECT_FALSE(mouse.pressDpiButton(0));
    EXPECT_FALSE(mouse.pressPollingButton(3));

    std::vector<uint8_t> buffer(33, 0xFF);
    ASSERT_EQ(input->readInput(buffer), 33);
    // Byte 3 holds the polling code and byte 4 the active level, with zeros after. The buffer was
    // filled with 0xFF to show that every byte is written.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 6),
              (std::vector<uint8_t>{0x05, 0x06, 0x00, 0x01, 0x04, 0x00}));
    EXPECT_TRUE(std::all_of(buffer.begin() + 5, buffer.end(), [](uint8_t b) { return b == 0; }));
    ASSERT_EQ(input->readInput(buffer), 33);
    EXPECT_EQ(buffer[3], 0x04);
    EXPECT_EQ(buffer[4], 0x04);
    EXPECT_EQ(mouse.config().activeLevel(), 4);
    EXPECT_EQ(mouse.config().pollingCode, 0x04);
}

TEST_F(VirtualMouseTest, ChangesGoThroughTheSecondProductWhenTheFirstIsAway) {
    // With 0x5B2E out, the change report goes through 0x5B2F's input interface; with both out, the
    // press fails.
    mouse.unplug(kFirst);
    const auto input = openInput(kSecond);
    ASSERT_TRUE(mouse.pressDpiButton(2));
    std::vector<uint8_t> buffer(33);
    ASSERT_EQ(input->readInput(buffer), 33);
    EXPECT_EQ(buffer[4], 2);
    mouse.unplug(kSecond);
    EXPECT_FALSE(mouse.pressDpiButton(2));
}

// What a read returns within a second; -1 when nothing came (the read is then interrupted).
int readWithin(Device& device, std::vector<uint8_t>& buffer) {
    // -2 means the read has not returned yet. It is atomic because the reader thread writes it
    // while this thread checks it every 10 ms for up to 100 rounds.
    std::atomic<int> length = -2;
    std::thread reader([&] { length = device.readInput(buffer); });
    for (int i = 0; i < 100 && length == -2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // interrupt() ends a read that is still blocked so that join cannot hang; a read that has
    // already returned keeps its length.
    device.interrupt();
    reader.join();
    return length;
}

// As hidraw does, the change report reaches every device open on the node that carries it,
// whichever of the node's collections it was opened through, and no device of another node.
TEST_F(VirtualMouseTest, EveryDeviceOfTheChangeReportsNodeGetsIt) {
    // With 0x5B2E out, the change report goes through 0x5B2F. Its feature device shares the node
    // and gets the report, while the keys device (usage 0x06) is on another node and gets nothing.
    mouse.unplug(kFirst);
    const auto feature = openFeature(kSecond);  // the other collection of the shared node
    const auto keys = openWhere(kSecond, [](const InterfaceInfo& i) { return i.usage == 0x06; });
    ASSERT_TRUE(feature && keys);
    ASSERT_TRUE(mouse.pressDpiButton(2));
    std::vector<uint8_t> buffer(33);
    EXPECT_EQ(readWithin(*feature, buffer), 33);
    EXPECT_EQ(buffer[0], 0x05);
    EXPECT_EQ(buffer[4], 2);
    EXPECT_EQ(readWithin(*keys, buffer), -1);
}

TEST_F(VirtualMouseTest, UnplugWakesABlockedReaderAndFailsOpenDevices) {
    std::vector<std::pair<uint16_t, bool>> notices;
    // The hotplug callback records each departure and arrival in order.
    mouse.setHotplugCallback([&](uint16_t p, bool arrived) { notices.emplace_back(p, arrived); });
    const auto input = openInput(kFirst);
    const auto feature = openFeature(kFirst);
    const auto otherFeature = openFeature(kSecond);
    int result = 0;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(33);
        result = input->readInput(buffer);
    });
    // Unplugging wakes the reader blocked in readInput, which returns -1.
    mouse.unplug(kFirst);
    reader.join();
    EXPECT_EQ(result, -1);

    // Devices opened on 0x5B2E fail from now on, even after it is plugged in again, while 0x5B2F's
    // devices keep working.
    EXPECT_FALSE(send(*feature, command(0x07, {2})));
    EXPECT_TRUE(send(*otherFeature, command(0x07, {2})));
    for (const InterfaceInfo& i : mouse.enumerate())
        EXPECT_NE(i.product, kFirst);
    EXPECT_FALSE(mouse.isPlugged(kFirst));

    mouse.plug(kFirst);
    EXPECT_FALSE(send(*feature, command(0x07, {4}))) << "stays dead after plugging in again";
    const auto again = openFeature(kFirst);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(send(*again, command(0x07, {4})));
    EXPECT_EQ(mouse.config().pollingCode, 4);
    EXPECT_EQ(notices, (std::vector<std::pair<uint16_t, bool>>{{kFirst, false}, {kFirst, true}}));
    mouse.plug(kFirst);  // already in: no notice
    EXPECT_EQ(notices.size(), 2u);
}

TEST(VirtualMouse, SeparateVendorNodesArriveOneByOne) {
    ManualClock clock;
    // In the Separate layout, 0x5B2E gets input and feature nodes of its own; paths read
    // virtual/<product>/<node>#<collection>.
    VirtualMouse mouse(clock, MouseConfig::factory(), VendorNodes::Separate);
    const auto interfacesOf = [&](uint16_t product) {
        std::vector<std::string> paths;
        for (const InterfaceInfo& i : mouse.enumerate()) {
            if (i.product == product) paths.push_back(i.path);
        }
        return paths;
    };
    // Mouse, three collections of the keys node, then the input node before the feature node.
    const std::vector<std::string> all = interfacesOf(kFirst);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4], "virtual/5b2e/2#0");
    EXPECT_EQ(all[5], "virtual/5b2e/3#0");
    EXPECT_EQ(interfacesOf(kSecond).size(), 6u) << "0x5B2F keeps its shared vendor node";

    std::vector<bool> notices;
    mouse.setHotplugCallback([&](uint16_t, bool arrived) { notices.push_back(arrived); });
    mouse.unplug(kFirst);
    // Plugging by node name brings in only that node and makes the product count as plugged;
    // "vendor" exists only in the shared layout.
    EXPECT_FALSE(mouse.plug(kFirst, "vendor")) << "no shared node in this layout";
    ASSERT_TRUE(mouse.plug(kFirst, "feature"));
    EXPECT_TRUE(mouse.isPlugged(kFirst));
    const std::vector<std::string> featureOnly = interfacesOf(kFirst);
    EXPECT_EQ(featureOnly, std::vector<std::string>{"virtual/5b2e/3#0"});
    const auto feature = mouse.open(featureOnly[0]);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->info().featureReportLength, 33);
    EXPECT_EQ(feature->info().inputReportLength, 0);

    ASSERT_TRUE(mouse.plug(kFirst, "input"));
    EXPECT_TRUE(feature->setFeature(command(0x07, {2}))) << "a later node leaves earlier ones open";
    // Plugging without a name brings in the remaining nodes. Every plug that adds nodes sends an
    // arrival notice, three here after the one departure.
    mouse.plug(kFirst);
    EXPECT_EQ(interfacesOf(kFirst), all);
    EXPECT_EQ(notices, (std::vector<bool>{false, true, true, true}));
}

TEST_F(VirtualMouseTest, InterruptEndsABlockedRead) {
    const auto input = openInput(kSecond);
    int result = 0;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(33);
        result = input->readInput(buffer);
    });
    // Called from this thread while the reader waits, interrupt() makes its read return -1.
    input->interrupt();
    reader.join();
    EXPECT_EQ(result, -1);
}

TEST_F(VirtualMouseTest, ReaderReceivesWhileAnotherThreadSends) {
    const auto input = openInput(kFirst);
    const auto feature = openFeature(kFirst);
    constexpr int kPresses = 40;
    std::vector<int> levels;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(33);
        // levels is touched only by this thread until join, and any read that does not return 33
        // ends the loop.
        while (levels.size() < size_t{kPresses} && input->readInput(buffer) == 33)
            levels.push_back(buffer[4]);
    });
    for (int i = 0; i < kPresses; ++i) {
        // Each press follows a debounce command on the feature interface, so sets and input
        // reports interleave. Levels cycle from 1 to 6 and must arrive in order.
        send(*feature, command(0x0A, {static_cast<uint8_t>(i)}));
        ASSERT_TRUE(mouse.pressDpiButton(1 + i % 6));
    }
    reader.join();
    ASSERT_EQ(levels.size(), static_cast<size_t>(kPresses));
    for (int i = 0; i < kPresses; ++i)
        EXPECT_EQ(levels[i], 1 + i % 6);
    EXPECT_EQ(mouse.violations(), std::vector<std::string>{});
}

TEST(VirtualMouse, DevicesOutlivingTheMouseFail) {
    ManualClock clock;
    auto mouse = std::make_unique<VirtualMouse>(clock);
    std::unique_ptr<Device> feature, input;
    // Keeps the last feature interface and the last input interface in enumeration order.
    for (const InterfaceInfo& i : mouse->enumerate()) {
        if (i.featureReportLength == 33) feature = mouse->open(i.path);
        if (i.inputReportLength == 33) input = mouse->open(i.path);
    }
    ASSERT_NE(feature, nullptr);
    ASSERT_NE(input, nullptr);
    // After the mouse is destroyed, setFeature fails and readInput returns -1.
    mouse.reset();
    EXPECT_FALSE(feature->setFeature(command(0x07, {2})));
    std::vector<uint8_t> buffer(33);
    EXPECT_EQ(input->readInput(buffer), -1);
}

TEST(VirtualMouse, FactoryConfigurationIsConsistent) {
    const MouseConfig c = MouseConfig::factory();
    // The factory config enables six levels with level 1 active and holds three lighting bytes.
    EXPECT_EQ(c.enabledLevels(), 6);
    EXPECT_EQ(c.activeLevel(), 1);
    EXPECT_EQ(c.buttons[3], (std::array<uint8_t, 3>{0x10, 0x08, 0x00}));
    EXPECT_EQ(c.buttons[4], (std::array<uint8_t, 3>{0x10, 0x10, 0x00}));
    EXPECT_EQ(c.lighting.size(), 3u);
}

}  // namespace
}  // namespace vexmo::hid
