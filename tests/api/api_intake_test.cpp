// The intake dose functions of the stateless interface: coefficients and
// their rows, the options of a nuclide, ALI and DAC, a mixture of intakes and
// an inventory's intake, against hand sums of the published coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "api/api_test_support.h"
#include "rpcalc_api.h"

namespace {

// Asks the intake dose calls for coefficients, limits and committed doses, and holds the answers
// against literal table values and short hand sums. Most tests fill a request, by worker_inhaled
// or by spelling out its fields, pass it with a nuclide key and read the output struct and the
// status. Two of the inventory tests go through a helper that calls once for the member count and
// again for the members, then pick members out by nuclide. The tests share only constants, so
// their order does not matter.
constexpr rpcalc_nuclide CS137{55, 137, 0};
constexpr rpcalc_nuclide BA137M{56, 137, 1};
constexpr rpcalc_nuclide PU239{94, 239, 0};
constexpr rpcalc_nuclide SR90{38, 90, 0};
constexpr rpcalc_nuclide Y90{39, 90, 0};
constexpr rpcalc_nuclide I131{53, 131, 0};

// An AMAD of 0 asks for the group's default size: further down a worker gets 5 um back and an
// adult of the public 1 um. The struct is filled by position, so the values here must follow its
// field order.
rpcalc_intake_request worker_inhaled(int32_t type, double amad = 0.0) {
    return {RPCALC_INTAKE_INHALATION, RPCALC_GROUP_WORKER, type, 0, amad, nullptr};
}

// Walks the codes as one unbroken run from the first status to the last, so a new intake status
// has to lie between these two to be covered. A second insert of the same text fails, which
// catches two codes sharing one message.
TEST(ApiIntake, EveryStatusOfTheSectionHasItsOwnName) {
    std::set<std::string> names;
    for (int code = RPCALC_ERROR_INTAKE_INHALATION_ONLY; code <= RPCALC_ERROR_INTAKE_REQUEST;
         ++code) {
        const std::string name = rpcalc_strerror(code);
        EXPECT_NE(name, "unknown status") << code;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // A noble gas is refused an intake coefficient, so its message has to point the caller to the
    // submersion dose instead.
    EXPECT_NE(std::string(rpcalc_strerror(RPCALC_ERROR_INTAKE_NOBLE_GAS)).find("submersion"),
              std::string::npos);
}

TEST(ApiIntake, CoefficientAndItsRow) {
    rpcalc_intake_coefficient c{};
    rpcalc_intake_request r = worker_inhaled(RPCALC_INTAKE_TYPE_F);
    ASSERT_EQ(rpcalc_intake_coefficient_find(CS137, &r, &c), RPCALC_OK);
    // Coefficients are compared exactly: a table value handed through unchanged is the same double
    // as its decimal literal, while any scaling on the way could break the equality.
    EXPECT_EQ(c.sv_per_bq, 6.7e-9);
    EXPECT_EQ(c.amad_um, 5.0);
    EXPECT_EQ(c.table, RPCALC_TABLE_WORKER_INHALATION);
    EXPECT_EQ(c.type, RPCALC_INTAKE_TYPE_F);
    EXPECT_EQ(c.commitment_years, 50);
    EXPECT_EQ(c.f1, 1.0);
    EXPECT_STREQ(c.icrp_name, "Cs-137");
    EXPECT_STREQ(c.chemical_form, "");
    // Changing just the AMAD picks another column of the same row: 4.8e-9 at 1 um against 6.7e-9
    // at the default 5 um.
    r.amad_um = 1.0;
    ASSERT_EQ(rpcalc_intake_coefficient_find(CS137, &r, &c), RPCALC_OK);
    EXPECT_EQ(c.sv_per_bq, 4.8e-9);

    // The same AMAD of 0 now gives 1 um, and the commitment period is 70 years instead of the
    // worker's 50, so both follow from the group and not from the nuclide.
    const rpcalc_intake_request adult{
        RPCALC_INTAKE_INHALATION, RPCALC_GROUP_ADULT, RPCALC_INTAKE_TYPE_M, 0, 0.0, nullptr};
    ASSERT_EQ(rpcalc_intake_coefficient_find(PU239, &adult, &c), RPCALC_OK);
    EXPECT_EQ(c.sv_per_bq, 5.0e-5);
    EXPECT_EQ(c.commitment_years, 70);
    EXPECT_EQ(c.amad_um, 1.0);
    // Ingestion goes with TYPE_NONE, which inhalation refuses as a missing type in the cases
    // below.
    const rpcalc_intake_request infant{
        RPCALC_INTAKE_INGESTION, RPCALC_GROUP_3MO, RPCALC_INTAKE_TYPE_NONE, 0, 0.0, nullptr};
    ASSERT_EQ(rpcalc_intake_coefficient_find(CS137, &infant, &c), RPCALC_OK);
    EXPECT_EQ(c.sv_per_bq, 2.1e-8);
    EXPECT_EQ(c.f1_infant, 1.0);
    EXPECT_EQ(c.table, RPCALC_TABLE_PUBLIC_INGESTION);
}

TEST(ApiIntake, Refusals) {
    // The text in what goes into the trace, so a failing row can be told from the others in the
    // loop.
    struct Case {
        const char *what;
        rpcalc_nuclide nuclide;
        rpcalc_intake_request request;
        rpcalc_status status;
    };
    // The rows keep two kinds of refusal apart. A malformed request (type 18, a NaN AMAD, route 2)
    // gives the general request status, while a well-formed one that the tables cannot answer gets
    // a status of its own. An AMAD of 2 um is of the second kind: it is not interpolated between
    // the 1 um and 5 um values.
    const Case cases[] = {
        {"noble gas",
         {36, 85, 0},
         worker_inhaled(RPCALC_INTAKE_TYPE_F),
         RPCALC_ERROR_INTAKE_NOBLE_GAS},
        {"radon", {86, 222, 0}, worker_inhaled(RPCALC_INTAKE_TYPE_F), RPCALC_ERROR_INTAKE_RADON},
        {"type M of Cs for workers", CS137, worker_inhaled(RPCALC_INTAKE_TYPE_M),
         RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED},
        {"no type", CS137, worker_inhaled(RPCALC_INTAKE_TYPE_NONE),
         RPCALC_ERROR_INTAKE_TYPE_REQUIRED},
        {"Pa-231 M 5 um",
         {91, 231, 0},
         worker_inhaled(RPCALC_INTAKE_TYPE_M),
         RPCALC_ERROR_INTAKE_OPEN},
        {"2 um", CS137, worker_inhaled(RPCALC_INTAKE_TYPE_F, 2.0),
         RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED},
        {"Ba-137m", BA137M, worker_inhaled(RPCALC_INTAKE_TYPE_F),
         RPCALC_ERROR_INTAKE_NOT_TABULATED},
        {"type 18", CS137, worker_inhaled(18), RPCALC_ERROR_INTAKE_REQUEST},
        {"type -2", CS137, worker_inhaled(-2), RPCALC_ERROR_INTAKE_REQUEST},
        {"NaN AMAD", CS137, worker_inhaled(RPCALC_INTAKE_TYPE_F, std::nan("")),
         RPCALC_ERROR_INTAKE_REQUEST},
        {"group 7",
         CS137,
         {RPCALC_INTAKE_INHALATION, 7, RPCALC_INTAKE_TYPE_F, 0, 0.0, nullptr},
         RPCALC_ERROR_INTAKE_REQUEST},
        {"route 2",
         CS137,
         {2, RPCALC_GROUP_WORKER, RPCALC_INTAKE_TYPE_F, 0, 0.0, nullptr},
         RPCALC_ERROR_INTAKE_REQUEST},
        {"no such nuclide",
         {55, 300, 0},
         worker_inhaled(RPCALC_INTAKE_TYPE_F),
         RPCALC_ERROR_UNKNOWN_NUCLIDE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rpcalc_intake_coefficient out{};
        // A marker that the lookup would overwrite if it wrote the struct, so a refusal that still
        // touches the output shows up.
        out.table = 99;
        EXPECT_EQ(rpcalc_intake_coefficient_find(c.nuclide, &c.request, &out), c.status);
        // An open row is in the table but lacks its value, so here alone the struct is filled
        // although the status is an error. NaN carries through any later sum, where a 0 would pass
        // for a nuclide that gives no dose.
        if (c.status == RPCALC_ERROR_INTAKE_OPEN) {
            EXPECT_TRUE(std::isnan(out.sv_per_bq)) << "an open row gives no value, never 0";
            EXPECT_STREQ(out.icrp_name, "Pa-231");
        } else {
            EXPECT_EQ(out.table, 99) << "nothing written";
        }
    }
    // The request and the output are tested for null one at a time, with the other argument valid,
    // so each check is exercised by itself.
    const rpcalc_intake_request r = worker_inhaled(RPCALC_INTAKE_TYPE_F);
    rpcalc_intake_coefficient out{};
    EXPECT_EQ(rpcalc_intake_coefficient_find(CS137, nullptr, &out), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_intake_coefficient_find(CS137, &r, nullptr), RPCALC_ERROR_NULL_ARGUMENT);
}

TEST(ApiIntake, OptionsListWhatIsTabulated) {
    rpcalc_intake_option options[RPCALC_MAX_INTAKE_ROWS];
    size_t count = 0;
    ASSERT_EQ(rpcalc_intake_options(CS137, RPCALC_INTAKE_INHALATION, RPCALC_GROUP_WORKER, options,
                                    RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_OK);
    ASSERT_EQ(count, 1u) << "Cs-137 for workers is tabulated for type F only";
    EXPECT_EQ(options[0].type, RPCALC_INTAKE_TYPE_F);
    // Slot 0 holds the 1 um value and slot 1 the 5 um value, the same two numbers that the single
    // lookup returns. A slot without a value is NaN, not 0.
    EXPECT_EQ(options[0].sv_per_bq[0], 4.8e-9);
    EXPECT_EQ(options[0].sv_per_bq[1], 6.7e-9);
    EXPECT_TRUE(std::isnan(options[0].sv_per_bq[2]));
    ASSERT_EQ(rpcalc_intake_options(CS137, RPCALC_INTAKE_INHALATION, RPCALC_GROUP_ADULT, options,
                                    RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_OK);
    EXPECT_EQ(count, 3u) << "F, M, S for the public";
    // A route or group of -1 leaves that choice open, so the 6 rows go beyond the 1 worker row and
    // the 3 public rows found for inhalation above.
    ASSERT_EQ(rpcalc_intake_options(CS137, -1, -1, options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_OK);
    EXPECT_EQ(count, 6u);
    // With room for 2 of the 6 rows the call fails but still reports 6, so a caller can size the
    // array and ask again. A null array with capacity 0 is the plain form of that size query, and
    // it too returns the capacity status.
    EXPECT_EQ(rpcalc_intake_options(CS137, -1, -1, options, 2, &count), RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(rpcalc_intake_options(CS137, -1, -1, nullptr, 0, &count), RPCALC_ERROR_CAPACITY);
    ASSERT_EQ(rpcalc_intake_options({91, 231, 0}, RPCALC_INTAKE_INHALATION, RPCALC_GROUP_WORKER,
                                    options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_OK);
    ASSERT_EQ(count, 2u);
    // The value 2 has just bit 1 set, in step with slot 1, the 5 um value, which reads NaN below.
    // The listing itself succeeds, although looking up that one cell is refused as open.
    EXPECT_EQ(options[0].open_cells, 2u) << "Pa-231 M: the 5 um cell";
    EXPECT_TRUE(std::isnan(options[0].sv_per_bq[1]));
    EXPECT_EQ(rpcalc_intake_options({54, 133, 0}, -1, -1, options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_ERROR_INTAKE_NOBLE_GAS);
    // The count was 2 from the call before, so this shows that a refused nuclide resets it to 0.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(rpcalc_intake_options({86, 220, 0}, -1, -1, options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_ERROR_INTAKE_RADON);
    EXPECT_EQ(rpcalc_intake_options(CS137, 2, -1, options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_ERROR_INTAKE_REQUEST);
    // A known nuclide without rows is an empty list and no error here, whereas the coefficient
    // lookup refuses Ba-137m as not tabulated.
    EXPECT_EQ(rpcalc_intake_options(BA137M, -1, -1, options, RPCALC_MAX_INTAKE_ROWS, &count),
              RPCALC_OK);
    EXPECT_EQ(count, 0u);
}

TEST(ApiIntake, AliAndDacOfCs137TypeF) {
    const rpcalc_intake_request r = worker_inhaled(RPCALC_INTAKE_TYPE_F, 5.0);
    double ali = 0, dac = 0;
    // A dose limit of 0 stands for the default, which the sum below shows to be 20 mSv.
    ASSERT_EQ(rpcalc_intake_ali(CS137, &r, 0.0, &ali, &dac), RPCALC_OK);
    // 20 mSv / 6.7e-9 Sv/Bq = 2.985e6 Bq; / 2,400 m3 = 1.244e3 Bq/m3.
    EXPECT_NEAR(ali, 2.98507462686567e6, 1e-6);
    EXPECT_NEAR(dac, 1243.78109452736, 1e-9);
    // An explicit limit replaces the default: 0.05 / 6.7e-9 is about 7.46e6 Bq, 2.5 times the
    // first result. The DAC output may be null when it is not wanted.
    ASSERT_EQ(rpcalc_intake_ali(CS137, &r, 0.05, &ali, nullptr), RPCALC_OK);
    EXPECT_NEAR(ali, 0.05 / 6.7e-9, 1e-6);

    const rpcalc_intake_request adult{
        RPCALC_INTAKE_INHALATION, RPCALC_GROUP_ADULT, RPCALC_INTAKE_TYPE_F, 0, 0.0, nullptr};
    // The adult request is refused although its coefficient exists, because the limits are
    // reckoned for workers.
    EXPECT_EQ(rpcalc_intake_ali(CS137, &adult, 0.0, &ali, &dac), RPCALC_ERROR_INTAKE_WORKERS_ONLY);
    const rpcalc_intake_request eaten{
        RPCALC_INTAKE_INGESTION, RPCALC_GROUP_WORKER, RPCALC_INTAKE_TYPE_NONE, 0, 0.0, nullptr};
    // A DAC is a concentration in breathed air, so asking for one with ingestion is refused. The
    // next call drops the DAC pointer and the same request gives its ALI, 0.02 / 1.3e-8 or about
    // 1.54e6 Bq.
    EXPECT_EQ(rpcalc_intake_ali(CS137, &eaten, 0.0, &ali, &dac),
              RPCALC_ERROR_INTAKE_INHALATION_ONLY);
    ASSERT_EQ(rpcalc_intake_ali(CS137, &eaten, 0.0, &ali, nullptr), RPCALC_OK);
    EXPECT_NEAR(ali, 0.02 / 1.3e-8, 1e-6);
    // Negative, NaN and infinite limits are refused. Zero is missing from the list because it
    // selects the default.
    for (double bad : {-0.02, std::nan(""), HUGE_VAL})
        EXPECT_EQ(rpcalc_intake_ali(CS137, &r, bad, &ali, nullptr), RPCALC_ERROR_INTAKE_REQUEST);
    // The open status comes through to the ALI, so a caller does not get RPCALC_OK with a quotient
    // made from a NaN coefficient.
    const rpcalc_intake_request open = worker_inhaled(RPCALC_INTAKE_TYPE_M, 5.0);
    EXPECT_EQ(rpcalc_intake_ali({91, 231, 0}, &open, 0.0, &ali, &dac), RPCALC_ERROR_INTAKE_OPEN);
}

TEST(ApiIntake, MixtureOfIntakesAgainstAHandSum) {
    const rpcalc_intake_item items[] = {
        {CS137, 0, 1e6, worker_inhaled(RPCALC_INTAKE_TYPE_F)},
        {PU239, 0, 100.0, worker_inhaled(RPCALC_INTAKE_TYPE_M)},
        {I131, 0, 2e5, worker_inhaled(RPCALC_INTAKE_GAS_I2)},
    };
    rpcalc_intake_result results[3];
    double total = 0, fractions = 0;
    ASSERT_EQ(rpcalc_intake_dose(items, 3, 0.0, results, 3, &total, &fractions), RPCALC_OK);
    // 1e6 * 6.7e-9 + 100 * 3.2e-5 + 2e5 * 2.0e-8 = 6.7e-3 + 3.2e-3 + 4.0e-3 Sv.
    EXPECT_NEAR(total, 13.9e-3, 1e-15);
    // Each fraction is the activity over its ALI, which equals the dose over the limit, so the sum
    // is the total dose over 0.02 Sv: 0.335 + 0.16 + 0.2 = 0.695.
    EXPECT_NEAR(fractions, 13.9e-3 / 0.02, 1e-13);
    // The ALI is 0.02 / 3.2e-5 = 625 Bq, so the 100 Bq taken in are a fraction of 0.16.
    EXPECT_NEAR(results[1].ali_bq, 0.02 / 3.2e-5, 1e-9);
    EXPECT_NEAR(results[1].fraction, 100.0 / 625.0, 1e-15);

    const rpcalc_intake_item mixed[] = {
        {CS137, 0, 1e6, worker_inhaled(RPCALC_INTAKE_TYPE_F)},
        {{36, 85, 0}, 0, 1e9, worker_inhaled(RPCALC_INTAKE_TYPE_F)},
    };
    // One item without a coefficient sets the returned status but does not stop the rest: the
    // first item keeps its own RPCALC_OK and its 6.7 mSv. A caller therefore has to read the
    // status of each result to know what the total covers.
    EXPECT_EQ(rpcalc_intake_dose(mixed, 2, 0.0, results, 2, &total, &fractions),
              RPCALC_ERROR_INTAKE_NOBLE_GAS);
    EXPECT_EQ(results[0].status, RPCALC_OK);
    EXPECT_EQ(results[1].status, RPCALC_ERROR_INTAKE_NOBLE_GAS);
    EXPECT_NEAR(total, 6.7e-3, 1e-15) << "the total counts the items that have a coefficient";

    // A negative activity is an invalid request, not an item to be skipped.
    const rpcalc_intake_item bad[] = {{CS137, 0, -1.0, worker_inhaled(RPCALC_INTAKE_TYPE_F)}};
    EXPECT_EQ(rpcalc_intake_dose(bad, 1, 0.0, results, 1, &total, nullptr),
              RPCALC_ERROR_INTAKE_REQUEST);
    EXPECT_EQ(rpcalc_intake_dose(items, 3, 0.0, results, 2, &total, nullptr),
              RPCALC_ERROR_CAPACITY);
}

// Holds the outcome of the last call made by inventory(). The members stay empty when the first
// call ends in anything but the capacity status.
struct InventoryRun {
    rpcalc_status status;
    std::vector<rpcalc_intake_member> members;
    double total = 0, fractions = 0;
};

// Calls twice, first without room for members to learn their number, then with an array of that
// size. The types run parallel to initial, and just one length is passed for both, so they must be
// equally long or types empty. Empty types become a null pointer, and the single request then
// serves the whole inventory.
InventoryRun inventory(const std::vector<rpcalc_amount> &initial,
                       const std::vector<rpcalc_intake_request> &types, double t,
                       const rpcalc_intake_request &request) {
    rpcalc::testing::Workspace ws;
    InventoryRun run;
    size_t count = 0;
    run.status = rpcalc_intake_inventory(initial.data(), types.empty() ? nullptr : types.data(),
                                         initial.size(), t, &request, 0.0, ws.data(), ws.size(),
                                         nullptr, 0, &count, &run.total, &run.fractions);
    // The capacity status is the expected answer to a size query. Anything else is final, either
    // an error or a run with no members to fetch.
    if (run.status != RPCALC_ERROR_CAPACITY) return run;
    run.members.resize(count);
    // The count goes in by value as the capacity and by address as the output, so writing the
    // output cannot alter the capacity the call was given.
    run.status = rpcalc_intake_inventory(
        initial.data(), types.empty() ? nullptr : types.data(), initial.size(), t, &request, 0.0,
        ws.data(), ws.size(), run.members.data(), count, &count, &run.total, &run.fractions);
    return run;
}

// Returns a pointer into run.members, valid as long as run lives and its vector is not resized, or
// null when the nuclide is not listed.
const rpcalc_intake_member *find(const InventoryRun &run, rpcalc_nuclide key) {
    for (const auto &m : run.members)
        if (m.nuclide.z == key.z && m.nuclide.a == key.a && m.nuclide.state == key.state) return &m;
    return nullptr;
}

TEST(ApiIntake, InventoryDecayedThenTakenIn) {
    // 1 MBq of Cs-137 and 1 MBq of Sr-90, 30 days on: Ba-137m is in the Cs-137
    // coefficient, Y-90 has its own (type S given for it, Sr-90 F).
    const double day = 86400.0;
    // Y-90 is entered with 0 Bq so that its place in types can give it type S. It adds nothing at
    // the start, and what is counted later has grown in from Sr-90.
    const std::vector<rpcalc_amount> initial = {{CS137, RPCALC_UNIT_BECQUERELS, 1e6},
                                                {SR90, RPCALC_UNIT_BECQUERELS, 1e6},
                                                {Y90, RPCALC_UNIT_BECQUERELS, 0.0}};
    const std::vector<rpcalc_intake_request> types = {worker_inhaled(RPCALC_INTAKE_TYPE_F),
                                                      worker_inhaled(RPCALC_INTAKE_TYPE_F),
                                                      worker_inhaled(RPCALC_INTAKE_TYPE_S)};
    const InventoryRun run =
        inventory(initial, types, 30 * day, worker_inhaled(RPCALC_INTAKE_TYPE_F));
    ASSERT_EQ(run.status, RPCALC_OK);
    const rpcalc_intake_member *cs = find(run, CS137);
    const rpcalc_intake_member *ba = find(run, BA137M);
    const rpcalc_intake_member *sr = find(run, SR90);
    const rpcalc_intake_member *y = find(run, Y90);
    // Stops the test before the pointers are used, since find returns null for a nuclide that is
    // not listed.
    ASSERT_TRUE(cs && ba && sr && y);
    EXPECT_EQ(ba->outcome, RPCALC_INTAKE_IN_PARENT);
    EXPECT_EQ(ba->status, RPCALC_ERROR_INTAKE_NOT_TABULATED);
    EXPECT_EQ(ba->committed_sv, 0.0);
    // About 94 % of Cs-137 decays pass through Ba-137m, so its activity stays a little below that
    // of Cs-137 and above this bound.
    EXPECT_GT(ba->becquerels, 0.9e6) << "in equilibrium, listed all the same";
    EXPECT_EQ(cs->outcome, RPCALC_INTAKE_COUNTED);
    EXPECT_EQ(y->outcome, RPCALC_INTAKE_COUNTED);
    EXPECT_EQ(y->coefficient.type, RPCALC_INTAKE_TYPE_S);
    EXPECT_EQ(y->coefficient.sv_per_bq, 1.7e-9) << "ICRP 68 Y-90 type S, 5 um";
    // Hand sum: activities by the half-lives (Cs-137 30.08 y, Sr-90 28.79 y),
    // Y-90 grown in to equilibrium (64 h).
    const double cs_bq = 1e6 * std::exp2(-30.0 / (30.08 * 365.25));
    // Thirty days are 0.00273 half-lives, which leaves about 998,110 Bq. Without decay the ratio
    // would be off by 1.9e-3 and fail, while a half-life differing by 1 % shifts it by just 2e-5
    // and passes.
    EXPECT_NEAR(cs->becquerels / cs_bq, 1.0, 2e-4);
    // Thirty days are 11.25 half-lives of Y-90, so it is within about 4e-4 of full ingrowth, and
    // the slow decay of Sr-90 shifts the ratio by a similar small amount. Both fit in the
    // tolerance.
    EXPECT_NEAR(y->becquerels / sr->becquerels, 1.0, 2e-3);
    // Takes the activities from the run itself, so this checks the weighting alone and can be held
    // to rounding error. Ba-137m has no term, since counting it would add its dose a second time.
    const double hand = cs->becquerels * 6.7e-9 + sr->becquerels * 3.0e-8 + y->becquerels * 1.7e-9;
    EXPECT_NEAR(run.total, hand, hand * 1e-14);
    EXPECT_NEAR(run.fractions, hand / 0.02, hand * 1e-12);
    // The listed doses must add up to the total, with the members that do not count contributing
    // 0.
    double listed = 0;
    for (const auto &m : run.members)
        listed += m.committed_sv;
    EXPECT_NEAR(listed, run.total, run.total * 1e-15);
}

TEST(ApiIntake, InventoryMembersWithoutACoefficientAreListed) {
    // Type M for Cs-137 is not tabulated for workers: neither Cs-137 nor its
    // Ba-137m counts, and both are listed as such.
    const InventoryRun run = inventory({{CS137, RPCALC_UNIT_BECQUERELS, 1e6}}, {}, 86400.0,
                                       worker_inhaled(RPCALC_INTAKE_TYPE_M));
    // An inventory with nothing to count still succeeds, unlike rpcalc_intake_dose, which returns
    // the status of a failing item. The reasons are found in the members.
    ASSERT_EQ(run.status, RPCALC_OK);
    ASSERT_EQ(run.members.size(), 2u);
    EXPECT_EQ(run.members[0].outcome, RPCALC_INTAKE_NO_COEFFICIENT);
    EXPECT_EQ(run.members[0].status, RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED);
    // Ba-137m is not marked as being in its parent here: Cs-137 has no coefficient either, so that
    // mark would claim a dose that is in no term of the total.
    EXPECT_EQ(run.members[1].outcome, RPCALC_INTAKE_NO_COEFFICIENT);
    EXPECT_EQ(run.total, 0.0);
    // The public: no sum of fractions.
    const rpcalc_intake_request adult{
        RPCALC_INTAKE_INHALATION, RPCALC_GROUP_ADULT, RPCALC_INTAKE_TYPE_F, 0, 0.0, nullptr};
    const InventoryRun pub = inventory({{CS137, RPCALC_UNIT_BECQUERELS, 1e6}}, {}, 0.0, adult);
    ASSERT_EQ(pub.status, RPCALC_OK);
    ASSERT_EQ(pub.members.size(), 1u) << "at time 0 no Ba-137m has grown in";
    EXPECT_NEAR(pub.total, 1e6 * 4.6e-9, 1e-18);
    // The fractions are of the workers' ALI, so for the public they are NaN while the dose itself
    // is still given.
    EXPECT_TRUE(std::isnan(pub.fractions));
}

} // namespace

namespace {

TEST(ApiIntake, TypeAndGroupNamesReadBack) {
    // Relies on the type codes being one unbroken run from F to CH3I.
    for (int32_t t = RPCALC_INTAKE_TYPE_F; t <= RPCALC_INTAKE_GAS_CH3I; ++t) {
        const char *name = rpcalc_intake_type_name(t);
        ASSERT_NE(name, nullptr) << t;
        // Starts from a number that is no type code, so a lookup that reports success without
        // writing is caught.
        int32_t back = -5;
        EXPECT_EQ(rpcalc_intake_type_find(name, &back), RPCALC_OK);
        EXPECT_EQ(back, t);
    }
    EXPECT_STREQ(rpcalc_intake_type_name(RPCALC_INTAKE_GAS_ORG_VAPOUR), "ORG_VAPOUR");
    EXPECT_EQ(rpcalc_intake_type_name(RPCALC_INTAKE_TYPE_NONE), nullptr);
    EXPECT_EQ(rpcalc_intake_type_name(18), nullptr);
    int32_t type = -5;
    // Lower case is accepted when reading, although the names are written in capitals.
    EXPECT_EQ(rpcalc_intake_type_find("ch3i", &type), RPCALC_OK);
    EXPECT_EQ(type, RPCALC_INTAKE_GAS_CH3I);
    // The whole text has to match: "FF" is not taken for F, and the space in "F " is not trimmed,
    // which differs from the reading of nuclide names.
    for (const char *bad : {"", "X", "FF", "F "})
        EXPECT_EQ(rpcalc_intake_type_find(bad, &type), RPCALC_ERROR_INTAKE_REQUEST) << bad;
    EXPECT_EQ(rpcalc_intake_type_find(nullptr, &type), RPCALC_ERROR_NULL_ARGUMENT);
    for (int32_t g = RPCALC_GROUP_WORKER; g <= RPCALC_GROUP_ADULT; ++g) {
        int32_t back = -5;
        // Checked first because the name is passed straight on to the lookup, which refuses null.
        ASSERT_NE(rpcalc_intake_group_name(g), nullptr);
        EXPECT_EQ(rpcalc_intake_group_find(rpcalc_intake_group_name(g), &back), RPCALC_OK);
        EXPECT_EQ(back, g);
    }
    int32_t group = -5;
    EXPECT_EQ(rpcalc_intake_group_find("Adult", &group), RPCALC_OK);
    EXPECT_EQ(group, RPCALC_GROUP_ADULT);
    EXPECT_EQ(rpcalc_intake_group_find("child", &group), RPCALC_ERROR_INTAKE_REQUEST);
    // Numbers outside the groups, above and below, give null, so a caller has to test the result
    // before printing it.
    EXPECT_EQ(rpcalc_intake_group_name(7), nullptr);
    EXPECT_EQ(rpcalc_intake_group_name(-1), nullptr);
}

} // namespace

namespace {

TEST(ApiIntake, InventoryBeyondTheDoublesIsAnOverflow) {
    // The top of the doubles in becquerels of a nuclide of 5 us: its atoms
    // are finite, its activity at time 0 rounds to infinity.
    rpcalc::testing::Workspace ws;
    // Becquerels become atoms by multiplying with the mean life, about 7e-6 s, which gives some
    // 1.3e303 and still fits. The way back to activity is what leaves the range.
    const rpcalc_amount initial{{91, 221, 0}, RPCALC_UNIT_BECQUERELS, 1.7976931348623157e308};
    const rpcalc_intake_request request = worker_inhaled(RPCALC_INTAKE_TYPE_F);
    rpcalc_intake_member members[4];
    // The odd start values of count and total show whether a failed call wrote them. The helper
    // inventory() presets its own, so the function is called directly here.
    size_t count = 77;
    double total = -1;
    EXPECT_EQ(rpcalc_intake_inventory(&initial, nullptr, 1, 0.0, &request, 0.0, ws.data(),
                                      ws.size(), members, 4, &count, &total, nullptr),
              RPCALC_ERROR_OVERFLOW);
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(total, -1.0);
}

} // namespace
