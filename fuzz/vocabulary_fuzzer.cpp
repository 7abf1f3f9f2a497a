// The vocabulary under any text: values with units, element, quantity and
// material names. A value read is of one of the kinds asked for, finite, not
// negative (a date excepted) and within the documented magnitudes, and reads
// back the same from its own number and unit; a refusal writes nothing; an
// element, quantity or material found names itself back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::fuzz::note;

std::vector<char> c_text(FuzzedDataProvider &in, std::size_t longest) {
    // Exactly the bytes drawn and a NUL: AddressSanitizer sees any read past.
    std::string text = in.ConsumeRandomLengthString(longest);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

bool one_bit(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

void check_value(FuzzedDataProvider &in) {
    const uint32_t kinds = in.ConsumeBool() ? 65535u : in.ConsumeIntegral<uint32_t>();
    const std::vector<char> text = c_text(in, 80);
    note("rpcalc_parse_value(\"%s\", %u)", text.data(), static_cast<unsigned>(kinds));
    rpcalc_value value{-9, -9, -9.0, nullptr};
    const rpcalc_status status = rpcalc_parse_value(text.data(), kinds, &value);
    if (status != RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(status == RPCALC_ERROR_BAD_FLAGS ||
                            (status <= RPCALC_ERROR_VALUE_SYNTAX &&
                             status >= RPCALC_ERROR_BAD_DATE));
        RPCALC_FUZZ_REQUIRE(value.kind == -9 && value.value == -9.0 && value.unit == nullptr);
        return;
    }
    const uint32_t kind = static_cast<uint32_t>(value.kind);
    RPCALC_FUZZ_REQUIRE(one_bit(kind) && (kind & kinds) == kind && value.unit != nullptr);
    RPCALC_FUZZ_REQUIRE(std::isfinite(value.value));
    if (kind == RPCALC_VALUE_DATE) {
        // 0001-01-01 .. 9999-12-31, at 00:00.
        RPCALC_FUZZ_REQUIRE(value.value >= -62135596800.0 && value.value <= 253402214400.0);
        RPCALC_FUZZ_REQUIRE(std::fmod(value.value, 86400.0) == 0.0);
        return;
    }
    const double magnitude = value.value;
    RPCALC_FUZZ_REQUIRE(magnitude == 0 || (magnitude >= 1e-30 && magnitude <= 1e30));
    RPCALC_FUZZ_REQUIRE(!std::signbit(value.value));
    // The value in the kind's own unit reads back as itself.
    if (kind == RPCALC_VALUE_NUMBER || kind == RPCALC_VALUE_FRACTION) return;
    char again[96];
    std::snprintf(again, sizeof again, "%.17g %s", value.value, value.unit);
    rpcalc_value back{};
    RPCALC_FUZZ_REQUIRE(rpcalc_parse_value(again, kind, &back) == RPCALC_OK);
    RPCALC_FUZZ_REQUIRE(back.kind == value.kind && back.value == value.value);
}

void check_names(FuzzedDataProvider &in) {
    const std::vector<char> text = c_text(in, 40);
    note("names of \"%s\"", text.data());
    int32_t z = -9;
    const rpcalc_status element = rpcalc_element_find(text.data(), &z);
    RPCALC_FUZZ_REQUIRE(element == RPCALC_OK || element == RPCALC_ERROR_UNKNOWN_ELEMENT);
    if (element == RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(z >= 1 && z <= 110);
        int32_t again = 0;
        RPCALC_FUZZ_REQUIRE(rpcalc_element_find(rpcalc_element_symbol(z), &again) == RPCALC_OK &&
                            again == z);
    } else {
        RPCALC_FUZZ_REQUIRE(z == -9);
    }
    int32_t quantity = -9;
    const rpcalc_status found = rpcalc_quantity_find(text.data(), &quantity);
    RPCALC_FUZZ_REQUIRE(found == RPCALC_OK || found == RPCALC_ERROR_UNKNOWN_NAME);
    if (found == RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(quantity >= RPCALC_AIR_KERMA && quantity <= RPCALC_TISSUE_KERMA);
        int32_t again = -1;
        RPCALC_FUZZ_REQUIRE(rpcalc_quantity_find(rpcalc_quantity_key(quantity), &again) ==
                                RPCALC_OK &&
                            again == quantity);
    }
    rpcalc_material material{};
    material.id = -9;
    const rpcalc_status named = rpcalc_material_find(text.data(), &material);
    RPCALC_FUZZ_REQUIRE(named == RPCALC_OK || named == RPCALC_ERROR_UNKNOWN_MATERIAL);
    if (named == RPCALC_OK) {
        rpcalc_material again{};
        RPCALC_FUZZ_REQUIRE(rpcalc_material_find(material.key, &again) == RPCALC_OK &&
                            again.id == material.id);
    } else {
        RPCALC_FUZZ_REQUIRE(material.id == -9);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    while (in.remaining_bytes() > 0) {
        if (in.ConsumeBool())
            check_value(in);
        else
            check_names(in);
    }
    return 0;
}
