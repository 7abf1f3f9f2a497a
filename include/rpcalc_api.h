/*
 * rpcalc_api.h: the stateless C interface of the rpcalc radiological
 * protection calculation library.
 *
 * The same shared library (librpcalc.so, rpcalc.dll) also exports the older
 * interface of include/rpcalc.h; the two share one core. This interface keeps
 * no state of its own between calls:
 *
 *  - Nothing is global. The energy floor is an argument; a decay or spectrum
 *    call works in a workspace that the caller allocates (its size in bytes
 *    is rpcalc_workspace_size(); any alignment will do; its contents need no
 *    initialisation). Between calls it keeps the last decay tree prepared
 *    and the dose rates per becquerel formed, which later calls reuse; every
 *    result is the one a fresh workspace gives. Pass it back as the last
 *    call left it; to put its bytes to another use in between, set its
 *    first 64 bytes to zero before it serves as a workspace again (a scene
 *    call given the bytes as its workspace does so itself).
 *  - Every function may run on any number of threads at once, provided that
 *    no two calls running at the same time share a workspace or an output
 *    array. No function takes a lock, allocates, prints, or touches files.
 *  - Every output array comes with its capacity in elements. A call whose
 *    outputs do not fit returns RPCALC_ERROR_CAPACITY, stores the count it
 *    needs in its count argument and writes nothing else. Passing NULL and a
 *    capacity of 0 is the way to ask for the count.
 *  - Every function but rpcalc_strerror, the version queries and
 *    rpcalc_workspace_size returns an rpcalc_status: RPCALC_OK (0) or a
 *    negative code, listed below; rpcalc_strerror names each. On an error
 *    nothing is written except the needed count of RPCALC_ERROR_CAPACITY and
 *    what a function's own block names.
 *
 * Units: energies in eV, times in s, masses in g, activities in Bq, dose
 * rates per hour in the unit of their quantity (Sv/h, Gy/h, R/h), doses in
 * Sv.
 *
 * Nuclides are keys (Z, A, state): state 0 is the ground state, 1 the first
 * and 2 the second isomeric state. The keys accepted are those of the
 * built-in tables, Z 1..110, and the free neutron (0, 1, 0), which some
 * decays emit as their daughter.
 */
#ifndef RPCALC_API_H
#define RPCALC_API_H

#include <stddef.h>
#include <stdint.h>

#ifndef RPCALC_API
#if defined(_WIN32)
#if defined(RPCALC_BUILDING)
#define RPCALC_API __declspec(dllexport)
#else
#define RPCALC_API __declspec(dllimport)
#endif
#else
#define RPCALC_API __attribute__((visibility("default")))
#endif
#endif

/* The level of this interface: the value rpcalc_api_version() returns for a
 * library built from this header. It grows when functions are added, and
 * when an existing struct or the meaning of a function changes.
 *
 * Changes in version 2:
 *  - rpcalc_quantities.dose_rate_sv_per_h is rate_per_h: the soft-tissue
 *    kerma rate in Gy/h (the same number as before, a kerma, not Sv).
 *  - RPCALC_TISSUE_KERMA rates are in Gy/h (the same numbers).
 *  - The catalog name "concrete" is the NBS 04 ordinary concrete (id 204,
 *    2.35 g/cm3); NIST's ordinary concrete keeps row 132 as "nist-concrete".
 *  - The default cut-off of rpcalc_dose_options_default is 10 keV (was
 *    20 keV), and the dose functions set RPCALC_NOTE_CUTOFF_LEAVES_OUT when
 *    the lines at or below the cut-off would add more than 5 %.
 *  - rpcalc_nuclide_parse also reads element names ("Cobalt-60",
 *    "cobalt 60", "Caesium-137", "Cesium-137"), a space between the symbol
 *    and the mass number ("Co 60"), and spaces around the name; for a
 *    well-formed name of a nuclide the tables lack it gives the key spelled.
 *  - rpcalc_material_find also takes the other English spelling of an
 *    element's name ("aluminium", "caesium", "sulphur"); symbols stay exact
 *    in case.
 *  - rpcalc_dose_options ends with buildup_table: a caller-owned table of
 *    buildup factors (rpcalc_buildup_table) in place of the G-P ones, with
 *    the note RPCALC_NOTE_PAST_CALLER_TABLE; NULL (the default) as before.
 *  - New: the vocabulary section (element, decay-mode, note and quantity
 *    names, rpcalc_parse_value, rpcalc_time_below); statuses -150 .. -158.
 *  - rpcalc_progeny, rpcalc_dose_rate and rpcalc_dose_thickness accept the
 *    free neutron (0, 1, 0), as the other functions do: its only member is
 *    itself and its photon dose rate is 0 (it has no photon lines).
 *  - The dose functions set RPCALC_NOTE_KERMA_FROM_FIT for a line below
 *    1 keV whose air-kerma, exposure or tissue-kerma coefficient came from
 *    the low-energy fit below the mu_en/rho tables.
 *  - Broad-beam buildup behind several layers is, by default, the largest of
 *    the factors of the layers' media at the whole depth
 *    (RPCALC_BUILDUP_LARGEST), no longer the last layer's; the last layer's
 *    rule is rpcalc_dose_options.buildup_rule = RPCALC_BUILDUP_LAST, in the
 *    field that was reserved.
 *  - A mixture layer (material 0) builds up at its equivalent atomic number,
 *    no longer with the medium of its largest part; rpcalc_layer.buildup_medium
 *    takes RPCALC_BUILDUP_EQUIVALENT_Z for any layer.
 *  - rpcalc_parse_value reads activities per length and per area
 *    (RPCALC_VALUE_PER_LENGTH "Bq/cm", RPCALC_VALUE_PER_AREA "Bq/cm2"), the
 *    units of the scenes' line, disk and rectangle sources.
 *  - The workspace keeps the last decay tree and the dose rates per
 *    becquerel between calls (the results are unchanged): its bytes must
 *    stay as the last call left them, or have their first 64 bytes set to
 *    zero, before they serve as a workspace again. */
#define RPCALC_API_VERSION 2

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ------------------------------------------------------ */

typedef enum rpcalc_status {
    RPCALC_OK = 0,
    /* A pointer the call needs is NULL. */
    RPCALC_ERROR_NULL_ARGUMENT = -1,
    /* An output array is too small: the count argument holds the count
     * needed, nothing else was written. */
    RPCALC_ERROR_CAPACITY = -2,
    /* The text is not a nuclide name of the forms rpcalc_nuclide_parse
     * reads. */
    RPCALC_ERROR_NAME_SYNTAX = -3,
    /* The name's element symbol is not one of H .. Ds. */
    RPCALC_ERROR_UNKNOWN_ELEMENT = -4,
    /* The key, or the nuclide a name spells, is not in the built-in tables. */
    RPCALC_ERROR_UNKNOWN_NUCLIDE = -5,
    /* An amount is negative, NaN or infinite. */
    RPCALC_ERROR_BAD_AMOUNT = -6,
    /* A unit argument is not one of enum rpcalc_unit. */
    RPCALC_ERROR_BAD_UNIT = -7,
    /* An activity is given or asked for a nuclide that does not decay. */
    RPCALC_ERROR_NOT_RADIOACTIVE = -8,
    /* A time is negative, NaN or infinite. */
    RPCALC_ERROR_BAD_TIME = -9,
    /* An energy floor is NaN or infinite. */
    RPCALC_ERROR_BAD_ENERGY = -10,
    /* The workspace is NULL or smaller than rpcalc_workspace_size(). */
    RPCALC_ERROR_WORKSPACE = -11,
    /* A decay tree is larger than the decay engine holds (nuclides or
     * chains), or a count argument is beyond what the call handles. */
    RPCALC_ERROR_TOO_LARGE = -12,
    /* A result is not a finite number (the amounts are too large). */
    RPCALC_ERROR_OVERFLOW = -13,
    /* A flags argument holds no known flag, or one the call does not take. */
    RPCALC_ERROR_BAD_FLAGS = -14,
    /* The decay engine failed on a tree of the built-in tables. */
    RPCALC_ERROR_INTERNAL = -15,
    /* ---- Codes of the shielding and dose section: -100 .. -199 ---- */
    /* A material name or id that the catalog does not hold. */
    RPCALC_ERROR_UNKNOWN_MATERIAL = -100,
    /* A layer with a density or thickness that is negative, NaN or infinite,
     * no density where its material has no default, or a mixture part that
     * is no table row or has a negative or non-finite mass fraction. */
    RPCALC_ERROR_BAD_LAYER = -101,
    /* A distance not above 0, not finite, or shorter than the layers. */
    RPCALC_ERROR_BAD_DISTANCE = -102,
    /* A dose option out of range: quantity, beam, progeny choice, cut-off
     * energy (negative or not finite), progeny limit (negative or NaN),
     * buildup rule. */
    RPCALC_ERROR_BAD_OPTIONS = -103,
    /* A photon line energy not above 0, not finite or above 20 MeV. */
    RPCALC_ERROR_LINE_ENERGY = -104,
    /* The target dose rate cannot be reached with the layer within the
     * distance (or 100 m of it). */
    RPCALC_ERROR_TARGET_UNREACHABLE = -105,
    /* A buildup medium index outside 0 .. rpcalc_buildup_medium_count() - 1. */
    RPCALC_ERROR_UNKNOWN_MEDIUM = -106,
    /* ---- Codes of volume sources and scenes: -110 .. -129 ---- */
    /* A body's shape, axis, coordinates, radii or length describe no body;
     * a shield without volume; a source of infinite extent (a slab, an
     * infinite cylinder); more shields than RPCALC_MAX_SHIELD_BODIES. */
    RPCALC_ERROR_BAD_BODY = -110,
    /* The material of a body of volume: no parts, a part that is no table
     * row or a bad mass fraction, a density not above 0 or not finite. */
    RPCALC_ERROR_BAD_BODY_MATERIAL = -111,
    /* Two bodies share space (touching is allowed). */
    RPCALC_ERROR_BODIES_OVERLAP = -112,
    /* An activity unit the source body does not take (Bq/cm of a line,
     * Bq/cm^2 of a disk or rectangle, Bq/cm^3 and Bq/g of a body of volume,
     * Bq of any). */
    RPCALC_ERROR_BAD_ACTIVITY_UNIT = -113,
    /* A dose point inside the source body, on a source without volume (a
     * point, line, disk or rectangle), or not finite. */
    RPCALC_ERROR_BAD_DOSE_POINT = -114,
    /* A tolerance outside 1e-12 .. 0.5 or an evaluation budget below the
     * first, checked partition of the source (1 for a point, 90 for a line,
     * 204 for a disk or rectangle, 792 for a body of volume) or above 2^34. */
    RPCALC_ERROR_BAD_SCENE_OPTIONS = -115,
    /* At least one dose point's result did not reach the tolerance within
     * the evaluation budget: every result is written, each with its error
     * estimate, and those that did not converge say so. */
    RPCALC_ERROR_NOT_CONVERGED = -116,
    /* ---- Codes of the intake dose section: -130 .. -149 ---- */
    /* An intake request out of range: route, group or type; a type, form or
     * AMAD given for ingestion; an intake or a dose limit negative, not
     * finite, or a limit of 0. */
    RPCALC_ERROR_INTAKE_REQUEST = -130,
    /* A noble gas (He, Ne, Ar, Kr, Xe): ICRP gives dose coefficients for
     * submersion in a cloud (per integrated air concentration), not per Bq
     * taken in. */
    RPCALC_ERROR_INTAKE_NOBLE_GAS = -131,
    /* Radon (Rn-220, Rn-222): ICRP treats radon through the exposure to its
     * short-lived progeny, not as a dose per Bq taken in. */
    RPCALC_ERROR_INTAKE_RADON = -132,
    /* The ICRP tables give the nuclide no coefficient at all. */
    RPCALC_ERROR_INTAKE_NOT_TABULATED = -133,
    /* The nuclide has coefficients, none for this route and group. */
    RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED = -134,
    /* Inhalation needs an absorption type or a gas class: the caller's
     * choice (rpcalc_intake_options lists them). */
    RPCALC_ERROR_INTAKE_TYPE_REQUIRED = -135,
    /* The type or gas class is not tabulated for the nuclide and group. */
    RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED = -136,
    /* The AMAD is not tabulated: workers 1 or 5 um, the public 1 um. */
    RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED = -137,
    /* Several chemical forms fit: the request must name one. */
    RPCALC_ERROR_INTAKE_FORM_REQUIRED = -138,
    /* The chemical form named matches none of the rows. */
    RPCALC_ERROR_INTAKE_FORM_UNKNOWN = -139,
    /* The ICRP row exists but its value is lost in the source data (an open
     * item of the data's quality checks): no coefficient. */
    RPCALC_ERROR_INTAKE_OPEN = -140,
    /* ALI and DAC are quantities for workers only. */
    RPCALC_ERROR_INTAKE_WORKERS_ONLY = -141,
    /* DAC is a quantity of inhalation only. */
    RPCALC_ERROR_INTAKE_INHALATION_ONLY = -142,
    /* ---- Codes of the vocabulary (names, units, values): -150 .. -169 ---- */
    /* The text is not a number followed by a unit (nor an ISO date) of the
     * forms rpcalc_parse_value reads. */
    RPCALC_ERROR_VALUE_SYNTAX = -150,
    /* The text's unit is none that rpcalc_parse_value knows. */
    RPCALC_ERROR_UNKNOWN_UNIT = -151,
    /* The text's unit is a known unit of a kind the call does not take
     * ("5 cm" where a time is asked for). */
    RPCALC_ERROR_UNIT_NOT_ACCEPTED = -152,
    /* A bare number where a unit is required. */
    RPCALC_ERROR_MISSING_UNIT = -153,
    /* A value is negative, its number overflows or underflows a double, or
     * its value in the library's unit is not 0 and of a magnitude outside
     * 1e-30 .. 1e30. */
    RPCALC_ERROR_VALUE_RANGE = -154,
    /* A text of the form YYYY-MM-DD that is no calendar date of the years
     * 0001 .. 9999. */
    RPCALC_ERROR_BAD_DATE = -155,
    /* A name that no dose quantity or decay mode of the vocabulary carries. */
    RPCALC_ERROR_UNKNOWN_NAME = -156,
    /* A threshold kind out of range, a threshold not above 0 or not finite,
     * or a fraction of an initial total that is 0. */
    RPCALC_ERROR_BAD_THRESHOLD = -157,
    /* A search took its most steps without settling (never on finite values). */
    RPCALC_ERROR_SEARCH_LIMIT = -158,
} rpcalc_status;

/* A short English sentence naming the status, without a final period, in
 * static storage (never freed, never changed). It takes any int: a value that
 * is no status gives "unknown status". */
RPCALC_API const char *rpcalc_strerror(int status);

/* ---- Version ----------------------------------------------------------- */

/* RPCALC_API_VERSION of the header the library was built from. */
RPCALC_API int32_t rpcalc_api_version(void);

/* The library's release, "MAJOR.MINOR.PATCH", in static storage. */
RPCALC_API const char *rpcalc_version(void);

/* The evaluated data sets the built-in tables come from, with their versions,
 * for quality-assurance records: entry index (0 ..) as a short line such as
 * "ENDF/B-VIII.1 decay sublibrary (NNDC, 2024)", NULL past the last entry;
 * in static storage. */
RPCALC_API const char *rpcalc_data_source(int32_t index);

/* Every entry of rpcalc_data_source on one line, separated by "; ", in
 * static storage. */
RPCALC_API const char *rpcalc_data_sources(void);

/* ---- Nuclide names and keys --------------------------------------------- */

typedef struct rpcalc_nuclide {
    int32_t z;     /* atomic number: 1..110, or 0 for the free neutron */
    int32_t a;     /* mass number */
    int32_t state; /* 0 ground, 1 first isomer, 2 second isomer */
} rpcalc_nuclide;

/* The longest name rpcalc_nuclide_name writes, with its terminating NUL. */
#define RPCALC_NAME_CAPACITY 16

/* Reads a nuclide name into *key.
 * Forms (any letter case in the symbol, the element name and the isomer
 * mark; spaces and tabs before and after ignored; at most 31 characters
 * before the NUL): "Co-60", "Co60", "co-60", "CO60", "Co 60", "60Co",
 * "60-Co"; the element's English name for its symbol, both spellings where
 * English has two ("Cobalt-60", "cobalt 60", "Caesium-137", "Cesium-137");
 * isomers "Tc-99m", "Tc99m", "Am-242m", "Am-242m1", "99mTc", "99m-Tc", and
 * the second isomer "Xx-Nn" or "Xx-Nm2" ("Am-242n", "Sb-126m2"); the free
 * neutron "n". Between the symbol or name and the mass number stand
 * nothing, a '-', or spaces (around a '-' too); the isomer mark follows the
 * mass number directly (mass first, a lower-case m or n before the symbol's
 * capital, or any case before a '-' or a space).
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_NAME_SYNTAX (no
 * such form), RPCALC_ERROR_UNKNOWN_ELEMENT (a symbol that names no element
 * H .. Ds), RPCALC_ERROR_UNKNOWN_NUCLIDE (a well-formed name of a nuclide the
 * tables do not hold, e.g. "Co-99" or "Co-60n": *key then receives the key
 * the name spells, its mass number 0 when it has more than three digits, so
 * that a caller can say which nuclides of the element the tables hold). */
RPCALC_API rpcalc_status rpcalc_nuclide_parse(const char *text, rpcalc_nuclide *key);

/* Writes the nuclide's name, "Co-60", "Tc-99m", "Am-242n" (second isomer) or
 * "n" (the free neutron), with a terminating NUL, to name[0 .. *length] and
 * its length without the NUL to *length. capacity is the size of name in
 * chars; RPCALC_NAME_CAPACITY always suffices. When the name and its NUL do
 * not fit: RPCALC_ERROR_CAPACITY, *length = the chars needed with the NUL.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT (length NULL, or name NULL
 * with a capacity above 0), RPCALC_ERROR_UNKNOWN_NUCLIDE, RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_nuclide_name(rpcalc_nuclide key, char *name, size_t capacity,
                                             size_t *length);

/* ---- Nuclide data ------------------------------------------------------- */

typedef struct rpcalc_nuclide_data {
    double half_life_s;          /* 0: the nuclide does not decay */
    double decay_constant_per_s; /* 0: the nuclide does not decay */
    double atomic_mass_u;        /* atomic mass, unified atomic mass units */
    double ingestion_sv_per_bq;  /* ICRP 68 worker coefficient; 0 where none */
    int32_t branch_count;        /* decay branches (rpcalc_nuclide_branches) */
    int32_t reserved;            /* 0 */
} rpcalc_nuclide_data;

/* The nuclide's own data. Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT,
 * RPCALC_ERROR_UNKNOWN_NUCLIDE. */
RPCALC_API rpcalc_status rpcalc_nuclide_info(rpcalc_nuclide key, rpcalc_nuclide_data *data);

/* Most decay branches of one nuclide. */
#define RPCALC_MAX_BRANCHES 8

/* Kinds of daughter of a decay branch. */
enum rpcalc_daughter_kind {
    RPCALC_DAUGHTER_NUCLIDE = 0, /* the daughter is a nuclide of the tables */
    RPCALC_DAUGHTER_FISSION = 1  /* the branch is a fission; daughter (0,0,0) */
};

typedef struct rpcalc_branch {
    rpcalc_nuclide daughter; /* the nuclide this branch decays into */
    int32_t daughter_kind;   /* enum rpcalc_daughter_kind */
    int32_t mode;            /* decay mode code, the codes of include/rpcalc.h
                              * (GETDECAYMODE): 1 spontaneous fission, 2 alpha,
                              * 3 EC/beta+, 4 isomeric transition, 7 beta-, ... */
    int32_t reserved;        /* 0 */
    double fraction;         /* fraction of the decays, 0..1, as evaluated (a
                              * nuclide's fractions may add up to 1 only within
                              * about 1e-6) */
} rpcalc_branch;

/* The nuclide's decay branches in the order of the evaluated data, each with
 * its daughter, so that a host can follow a decay tree without deriving
 * daughters from mode codes. A branch of the daughter kind NUCLIDE always
 * names a key that the tables hold. A nuclide that does not decay has none
 * (decay_constant_per_s 0): the decay functions follow no branch of it.
 * At most RPCALC_MAX_BRANCHES branches. Writes branches[0 .. *count - 1].
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT (count NULL, or branches NULL
 * with a capacity above 0), RPCALC_ERROR_UNKNOWN_NUCLIDE, RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_nuclide_branches(rpcalc_nuclide key, rpcalc_branch *branches,
                                                 size_t capacity, size_t *count);

/* ---- Amounts ------------------------------------------------------------ */

enum rpcalc_unit {
    RPCALC_UNIT_ATOMS = 0,     /* number of atoms */
    RPCALC_UNIT_GRAMS = 1,     /* g */
    RPCALC_UNIT_BECQUERELS = 2 /* Bq */
};

typedef struct rpcalc_amount {
    rpcalc_nuclide nuclide;
    int32_t unit; /* enum rpcalc_unit */
    double value; /* finite, >= 0 */
} rpcalc_amount;

/* Converts an amount of one nuclide between atoms, grams and becquerels:
 * N atoms weigh N * M * 1.660540187e-24 g (M the atomic mass in u) and have
 * the activity N * lambda (0 Bq for a nuclide that does not decay). A value
 * of -0 is an amount of 0: the result is +0.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_BAD_UNIT, RPCALC_ERROR_BAD_AMOUNT (value negative or not
 * finite), RPCALC_ERROR_NOT_RADIOACTIVE (from becquerels of a nuclide that
 * does not decay), RPCALC_ERROR_OVERFLOW. */
RPCALC_API rpcalc_status rpcalc_convert_amount(rpcalc_nuclide key, double value, int32_t from_unit,
                                               int32_t to_unit, double *converted);

/* ---- Workspace ---------------------------------------------------------- */

/* Bytes of the workspace that rpcalc_decay and rpcalc_spectrum take (about
 * 5.3 MB on x86-64; the same value on every call of one library build; most
 * of it is room for every photon line of the tables and the decay core's
 * workspace of one tree). Allocate it
 * once per thread, e.g. with malloc, and pass it to as many calls as you
 * like, one at a time. Any alignment will do. */
RPCALC_API size_t rpcalc_workspace_size(void);

/* ---- Decay of a mixture ------------------------------------------------- */

/* Kinds of entry of a decay result. */
enum rpcalc_member_kind {
    RPCALC_MEMBER_NUCLIDE = 0, /* a nuclide of the mixture's decay trees */
    RPCALC_MEMBER_FISSION = 1  /* the atoms that left through fission */
};

typedef struct rpcalc_member {
    rpcalc_nuclide nuclide; /* (0, 0, 0) for the fission entry */
    int32_t kind;           /* enum rpcalc_member_kind */
} rpcalc_member;

/* The quantities of one member at one time. */
typedef struct rpcalc_quantities {
    double atoms;
    double grams;
    double becquerels;
    /* The soft-tissue kerma rate (Gy/h) at 1 m in vacuum from the nuclide's
     * own gamma and x-ray lines above the energy floor: the quantity of GETSV
     * in include/rpcalc.h (which labels the same number Sv/h). For H*(10) or
     * another quantity, pass becquerels to rpcalc_dose_rate. */
    double rate_per_h;
    /* Committed effective dose (Sv) if the amount were ingested (ICRP 68
     * worker coefficients; 0 where none is given). */
    double ingestion_sv;
} rpcalc_quantities;

/* Decays a mixture of initial amounts (any nuclides of the tables, each in
 * atoms, grams or becquerels; a nuclide given twice counts with the sum)
 * through every branch of every decay tree, and gives each member's
 * quantities at each of the caller's times.
 *
 *  initial[0 .. initial_count - 1]  the mixture at time 0 (initial_count 0:
 *                                   no members)
 *  times_s[0 .. time_count - 1]     any finite times >= 0, in any order,
 *                                   repeats allowed; time_count may be 0
 *                                   (members listed, no cells written)
 *  energy_floor_ev                  lines at or below it do not count in the
 *                                   dose rate (0: every line counts)
 *  workspace                        rpcalc_workspace_size() bytes
 *  members[0 .. *member_count - 1]  receives the members: first the initial
 *                                   nuclides in the order given (repeats
 *                                   once), then the other nuclides of their
 *                                   trees, stable ones and Z >= 100 included,
 *                                   in the order they are met; last, when a
 *                                   member of a tree can fission, the fission
 *                                   entry
 *  cells[m * time_count + t]        receives the quantities of member m at
 *                                   times_s[t]; cell_capacity must be at least
 *                                   *member_count * time_count
 *
 * The fission entry counts the atoms that have fissioned since time 0; its
 * grams are their parent-mass equivalent (each fissioned atom counted with
 * the atomic mass of the initial nuclide of its tree); its becquerels, dose
 * rate and ingestion dose are 0. Atoms are conserved: at every time the atoms of all
 * members, the fission entry included, add up to the initial atoms (within
 * rounding and the branch fractions' own sums).
 *
 * Returns RPCALC_OK; RPCALC_ERROR_NULL_ARGUMENT (initial with an
 * initial_count above 0, times_s with a time_count above 0, member_count, or
 * an output array with a capacity above 0); RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_BAD_UNIT, RPCALC_ERROR_BAD_AMOUNT, RPCALC_ERROR_NOT_RADIOACTIVE
 * (an initial amount); RPCALC_ERROR_OVERFLOW (an initial amount in atoms is
 * not finite, or a result is not: then the cells hold no meaningful values);
 * RPCALC_ERROR_BAD_TIME; RPCALC_ERROR_BAD_ENERGY; RPCALC_ERROR_WORKSPACE;
 * RPCALC_ERROR_TOO_LARGE (initial_count above RPCALC_MAX_INITIAL, or a tree
 * beyond the decay engine's capacity, which no nuclide of the built-in tables
 * reaches); RPCALC_ERROR_CAPACITY (*member_count then holds the members
 * needed; the cells needed are that times time_count); RPCALC_ERROR_INTERNAL.
 * Cost: each distinct initial nuclide's tree is prepared once or twice per
 * call, except the tree the workspace holds from the call before (a single
 * initial nuclide's, the first one's of a mixture), and each nuclide's dose
 * rate per becquerel once per energy floor; then each time costs one
 * exponential per distinct decay constant. */
/* Most initial amounts of one call. */
#define RPCALC_MAX_INITIAL 4096

RPCALC_API rpcalc_status rpcalc_decay(const rpcalc_amount *initial, size_t initial_count,
                                      const double *times_s, size_t time_count,
                                      double energy_floor_ev, void *workspace,
                                      size_t workspace_size, rpcalc_member *members,
                                      size_t member_capacity, size_t *member_count,
                                      rpcalc_quantities *cells, size_t cell_capacity);

/* ---- Photon spectra ----------------------------------------------------- */

/* Which lines a spectrum takes: a combination of these flags, not 0. */
enum rpcalc_line_flags {
    RPCALC_LINES_GAMMA = 1, /* gamma lines */
    RPCALC_LINES_XRAY = 2,  /* x-ray and annihilation lines */
    RPCALC_LINES_ALL = 3
};

typedef struct rpcalc_photon_line {
    double energy_ev;
    /* photons per decay of the whole inventory: the sum over its nuclides of
     * line intensity * nuclide activity / total activity */
    double per_decay;
    double photons_per_s; /* the sum over its nuclides of intensity * activity */
} rpcalc_photon_line;

/* The photon spectrum of a mixture at one time: decays initial (as
 * rpcalc_decay does) to time_s, then lists every line of the chosen kinds of
 * every nuclide present whose energy is strictly above energy_floor_ev,
 * weighted by the nuclide's activity, lines of exactly equal energy merged,
 * in ascending energy, to lines[0 .. *line_count - 1]. There is no limit to
 * the number of lines but the caller's capacity. On RPCALC_OK,
 * *total_becquerels (unless NULL) receives the inventory's activity at
 * time_s, the sum over its nuclides, those without lines included. An
 * inventory without activity at time_s gives 0 lines.
 * Returns RPCALC_OK, RPCALC_ERROR_CAPACITY (*line_count = the lines needed),
 * RPCALC_ERROR_BAD_FLAGS, and the errors of rpcalc_decay. */
RPCALC_API rpcalc_status rpcalc_spectrum(const rpcalc_amount *initial, size_t initial_count,
                                         double time_s, double energy_floor_ev, int32_t line_flags,
                                         void *workspace, size_t workspace_size,
                                         rpcalc_photon_line *lines, size_t line_capacity,
                                         size_t *line_count, double *total_becquerels);

/* One line of one nuclide. */
typedef struct rpcalc_nuclide_line {
    double energy_ev;
    double per_decay;  /* photons per decay */
    int32_t line_flag; /* RPCALC_LINES_GAMMA or RPCALC_LINES_XRAY */
    int32_t reserved;  /* 0 */
} rpcalc_nuclide_line;

/* The nuclide's own lines of the chosen kinds strictly above
 * energy_floor_ev, as evaluated (not merged), in ascending energy (gamma
 * before x-ray at equal energies). No workspace is needed.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_BAD_ENERGY, RPCALC_ERROR_BAD_FLAGS, RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_nuclide_lines(rpcalc_nuclide key, int32_t line_flags,
                                              double energy_floor_ev, rpcalc_nuclide_line *lines,
                                              size_t capacity, size_t *count);

/* ==== Shielding and dose ================================================== */
/* The shielding and dose functions follow here, with the same conventions.  */

/* ---- Materials ---------------------------------------------------------- */

/* Most parts (table rows by mass fraction) of one material or layer. */
#define RPCALC_MAX_MATERIAL_PARTS 16

typedef struct rpcalc_material_part {
    int32_t row;          /* material row of the attenuation table: 1..92 the
                           * elements by Z, 120..154 compounds and mixtures */
    int32_t reserved;     /* 0 */
    double mass_fraction; /* used as given, not normalised */
} rpcalc_material_part;

/* A material of the built-in catalog: every element (id = Z, 1..92) and
 * compound (120..154) of the attenuation table, and named mixtures of
 * element rows (201..: carbon steel, stainless 304, stainless 316; 204 the
 * NBS 04 ordinary concrete, "concrete", the composition of the G-P concrete
 * coefficients; NIST's ordinary concrete is row 132, "nist-concrete"). */
typedef struct rpcalc_material {
    int32_t id;
    int32_t buildup_medium;       /* the G-P medium used for its buildup */
    double default_density_g_cm3; /* NIST tables; 0 where they give none */
    const char *key;              /* "lead", "concrete", "carbon-steel" (static) */
    const char *name;             /* "Lead (Pb)", "Concrete, Ordinary (NBS 04)" (static) */
    const char *symbol;           /* "Pb" for an element, "" otherwise (static) */
    int32_t part_count;
    int32_t reserved; /* 0 */
    rpcalc_material_part parts[RPCALC_MAX_MATERIAL_PARTS];
} rpcalc_material;

/* The catalog material named by its key, another short name ("steel",
 * "pmma"), its element symbol (exact case: "Co" is cobalt), its full name
 * or its id in decimal ("82"). Case, spaces and punctuation are ignored in
 * names. Buildup media: an element with G-P data uses its own; hydrogen,
 * water; another element the G-P element of the nearest Z at or below its
 * own; compounds by a per-row choice listed in the data report; steels iron.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_MATERIAL. */
RPCALC_API rpcalc_status rpcalc_material_find(const char *name, rpcalc_material *material);

/* The catalog material of an id. Returns RPCALC_OK,
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_MATERIAL. */
RPCALC_API rpcalc_status rpcalc_material_get(int32_t id, rpcalc_material *material);

/* The ids of every catalog material, ascending, to ids[0 .. *count - 1].
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_material_ids(int32_t *ids, size_t capacity, size_t *count);

/* ---- Buildup factors ---------------------------------------------------- */

/* The point-isotropic exposure buildup factor of the built-in G-P
 * coefficients (ANSI/ANS-6.4.3, 26 media, 0.015..15 MeV). Rules, each
 * reported by a note bit:
 *  - ln B is interpolated linearly in ln E between the medium's two
 *    neighbouring tabulated energies;
 *  - past 40 mfp, where the form is not fitted, ln B continues along its
 *    slope between 35 and 40 mfp (at least 1): RPCALC_NOTE_PAST_FIT_DEPTH;
 *  - below the medium's lowest energy (15 keV; 30 keV for lead and uranium)
 *    the factor of that energy: RPCALC_NOTE_BELOW_BUILDUP_TABLE; above
 *    15 MeV the factor at 15 MeV: RPCALC_NOTE_ABOVE_BUILDUP_TABLE;
 *  - a coefficient row listed as suspect in the data report:
 *    RPCALC_NOTE_SUSPECT_BUILDUP_ROW.
 * The depth is in mean free paths without coherent scattering. */
enum rpcalc_dose_note {
    RPCALC_NOTE_PAST_FIT_DEPTH = 1,
    RPCALC_NOTE_BELOW_BUILDUP_TABLE = 2,
    RPCALC_NOTE_ABOVE_BUILDUP_TABLE = 4,
    RPCALC_NOTE_SUSPECT_BUILDUP_ROW = 8,
    /* A line below a layer's first tabulated energy (1 keV) took the
     * attenuation coefficient of that energy. */
    RPCALC_NOTE_BELOW_ATTENUATION_TABLE = 16,
    /* The lines at or below the cut-off, through the same layers, would add
     * more than 5 % to the rate (a kerma or exposure rate of a source rich in
     * soft x-rays; never H*(10) or effective dose at a 10 keV cut-off, which
     * have no coefficient below 10 keV). */
    RPCALC_NOTE_CUTOFF_LEAVES_OUT = 32
};

/* Number of G-P media (26); media are indexed 0 .. count - 1. */
RPCALC_API int32_t rpcalc_buildup_medium_count(void);

/* The name of a medium ("water", "iron", "concrete", "lead", ...), in static
 * storage; NULL for an index out of range. */
RPCALC_API const char *rpcalc_buildup_medium_name(int32_t medium);

/* The index of a medium by name, case ignored. Returns RPCALC_OK,
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_MEDIUM. */
RPCALC_API rpcalc_status rpcalc_buildup_medium_find(const char *name, int32_t *medium);

/* B(E, depth) of a medium at energy_ev (> 0) and depth_mfp (>= 0, finite).
 * *notes (unless NULL) receives the rpcalc_dose_note bits that applied.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_MEDIUM,
 * RPCALC_ERROR_LINE_ENERGY (energy not above 0 or not finite),
 * RPCALC_ERROR_BAD_LAYER (depth negative or not finite), RPCALC_ERROR_OVERFLOW
 * (a factor beyond the double range, past about 900 mfp). */
RPCALC_API rpcalc_status rpcalc_buildup_factor(int32_t medium, double energy_ev, double depth_mfp,
                                               double *factor, uint32_t *notes);

/* ---- Shield layers ------------------------------------------------------ */

/* Most layers of one shield. */
#define RPCALC_MAX_LAYERS 16

/* One slab between the source and the dose point; layers[0] is nearest the
 * source. */
typedef struct rpcalc_layer {
    int32_t material;       /* catalog id, or 0: the mixture of parts[] */
    int32_t buildup_medium; /* -1: the material's medium (a mixture: its
                             * equivalent atomic number); a G-P medium;
                             * RPCALC_BUILDUP_EQUIVALENT_Z: the equivalent
                             * atomic number of its parts, for any material */
    double density_g_cm3;   /* <= 0: the material's default density */
    double thickness_cm;    /* >= 0 */
    int32_t part_count;     /* parts of a mixture (material 0), 1..16 */
    int32_t reserved;       /* 0 */
    rpcalc_material_part parts[RPCALC_MAX_MATERIAL_PARTS];
} rpcalc_layer;

/* ---- Dose rates --------------------------------------------------------- */

enum rpcalc_quantity {
    RPCALC_AIR_KERMA = 0,               /* Gy/h; NIST mu_en/rho of dry air */
    RPCALC_AMBIENT_DOSE_EQUIVALENT = 1, /* H*(10), Sv/h; ICRP 74 H*(10)/Ka,
                                         * log-log, 0 below 10 keV, the
                                         * 10 MeV ratio above 10 MeV */
    RPCALC_EFFECTIVE_DOSE_AP = 2,       /* Sv/h; ICRP 116, log-log, 0 below 10 keV */
    RPCALC_EFFECTIVE_DOSE_ISO = 3,      /* Sv/h; ICRP 116, log-log, 0 below 10 keV */
    RPCALC_EXPOSURE = 4,                /* R/h; 1 R = 2.58e-4 C/kg, with W/e =
                                         * 33.97 J/C 8.764e-3 Gy of air kerma */
    RPCALC_TISSUE_KERMA = 5             /* Gy/h: soft-tissue mu_en/rho with the
                                         * GETSV constant (GETSV gives the
                                         * same number, labelled Sv/h) */
};

enum rpcalc_beam {
    /* Broad beam, the default: exp(-depth) * B(E, depth), the depth in mean
     * free paths without coherent scattering summed over the layers, B by
     * options->buildup_rule over the layers' media, or of the chosen medium.
     * Exposure buildup is applied to every quantity (an approximation). */
    RPCALC_BEAM_BROAD = 0,
    /* Narrow beam: exp(-depth) with the total mu of the NIST tables, no
     * buildup (the slab exports' attenuation). */
    RPCALC_BEAM_NARROW = 1
};

enum rpcalc_progeny_choice {
    /* The nuclide with its short-lived progeny in equilibrium
     * (rpcalc_progeny with progeny_limit_s), the default. */
    RPCALC_PROGENY_EQUILIBRIUM = 0,
    /* The nuclide's own lines only. */
    RPCALC_PROGENY_NONE = 1
};

/* ---- A caller's buildup table ------------------------------------------ */

/* Buildup factors of the caller's own, in place of the G-P ones (broad beam
 * only): B at depth_mfp[d] and energies_ev[e] is factors[d * energy_count +
 * e]. The arrays stay the caller's; the library reads them during the call
 * and keeps nothing. Rules (those of LOAD_BUILDUPT and GETBUILDUP): ln B
 * linear in the energy between the table's energies, the first and last
 * intervals extended outward; B linear in the depth between the table's
 * depths, falling to 1 at depth 0; past the largest depth the factor of the
 * largest depth, with RPCALC_NOTE_PAST_CALLER_TABLE (the rate is then a lower
 * bound). The depth is the layers' summed mean free paths, on the basis of
 * the G-P factors (without coherent scattering). A table that breaks these
 * rules gives RPCALC_ERROR_BAD_OPTIONS: a NULL array, 3..500 energies or
 * 3..498 depths not met, axes not strictly ascending, a value not finite or
 * not above 0. */
typedef struct rpcalc_buildup_table {
    const double *energies_ev; /* energy_count energies (eV) */
    const double *depths_mfp;  /* depth_count depths (mean free paths) */
    const double *factors;     /* depth_count * energy_count factors */
    int32_t energy_count;
    int32_t depth_count;
} rpcalc_buildup_table;

/* A depth beyond the caller's table took the factor of its largest depth. */
enum rpcalc_caller_table_note { RPCALC_NOTE_PAST_CALLER_TABLE = 256 };

typedef struct rpcalc_dose_options {
    int32_t quantity;       /* enum rpcalc_quantity */
    int32_t beam;           /* enum rpcalc_beam */
    int32_t buildup_medium; /* -1: by buildup_rule over the layers' media;
                             * a G-P medium: that medium's factor */
    int32_t progeny;        /* enum rpcalc_progeny_choice */
    double progeny_limit_s; /* half-life limit of the progeny (default 100 d) */
    double cutoff_ev;       /* lines at or below it do not count (default 10 keV) */
    int32_t air;            /* 1: air over the distance attenuates (and builds
                             * up, as air, when there is no layer) */
    int32_t buildup_rule;   /* enum rpcalc_buildup_rule, below (0 the default) */
    /* NULL: the G-P factors; otherwise the caller's table above, in broad
     * beam (buildup_medium and buildup_rule then play no part; with
     * RPCALC_BEAM_NARROW: RPCALC_ERROR_BAD_OPTIONS). */
    const rpcalc_buildup_table *buildup_table;
} rpcalc_dose_options;

/* Fills *options with the defaults: H*(10), broad beam, the largest buildup
 * factor of the layers' media, progeny in equilibrium with the 100-day
 * limit, a 10 keV cut-off, no air, no table of the caller's. Does nothing
 * for NULL. */
RPCALC_API void rpcalc_dose_options_default(rpcalc_dose_options *options);

/* A member of a source with its activity per Bq of the source. */
typedef struct rpcalc_source_member {
    rpcalc_nuclide nuclide;
    int32_t reserved; /* 0 */
    double activity_ratio;
} rpcalc_source_member;

/* Most members of one source (a parent and its progeny). */
#define RPCALC_MAX_SOURCE_MEMBERS 64

/* The parent (ratio 1) and its progeny counted with it: every descendant
 * reached only through nuclides whose half-lives are shorter than both the
 * parent's and limit_s (Cs-137: Ba-137m; Sr-90: Y-90; Ra-226: down to
 * Po-214, not Pb-210; U-238: Th-234, Pa-234m and Pa-234), at their
 * equilibrium activity ratios computed from the stored decay constants and
 * branchings: along each path prod b * lambda / (lambda - lambda_parent),
 * summed over the paths. Writes members[0 .. *count - 1]. The free neutron
 * (0, 1, 0) is its only member (its daughter H-1 is stable).
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_BAD_OPTIONS (limit negative or NaN), RPCALC_ERROR_TOO_LARGE,
 * RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_progeny(rpcalc_nuclide parent, double limit_s,
                                        rpcalc_source_member *members, size_t capacity,
                                        size_t *count);

/* The dose rate of a point source of activity_bq of the nuclide (with its
 * progeny as options->progeny says) at each of the distances (m), behind
 * the layers, to rates[0 .. distance_count - 1] in the unit of the quantity
 * per hour. rate = A * sum over lines of I * T(E) * c(E) / (4 pi r^2), c
 * the quantity per photon fluence, T the layers' transmission. options NULL:
 * the defaults. *notes (unless NULL) receives the rpcalc_dose_note bits of
 * any line (and RPCALC_NOTE_KERMA_FROM_FIT). A source without photon lines
 * above the cut-off, the free neutron (0, 1, 0) among them, has the rate 0.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT,
 * RPCALC_ERROR_UNKNOWN_NUCLIDE, RPCALC_ERROR_BAD_AMOUNT, RPCALC_ERROR_BAD_DISTANCE,
 * RPCALC_ERROR_UNKNOWN_MATERIAL, RPCALC_ERROR_BAD_LAYER, RPCALC_ERROR_UNKNOWN_MEDIUM,
 * RPCALC_ERROR_BAD_OPTIONS, RPCALC_ERROR_TOO_LARGE (more than
 * RPCALC_MAX_LAYERS layers or RPCALC_MAX_SOURCE_MEMBERS members),
 * RPCALC_ERROR_CAPACITY (rate_capacity below distance_count),
 * RPCALC_ERROR_OVERFLOW (a rate beyond the double range: an activity near
 * 1e308, a distance near 0). */
RPCALC_API rpcalc_status rpcalc_dose_rate(rpcalc_nuclide nuclide, double activity_bq,
                                          const double *distances_m, size_t distance_count,
                                          const rpcalc_layer *layers, size_t layer_count,
                                          const rpcalc_dose_options *options, double *rates,
                                          size_t rate_capacity, uint32_t *notes);

/* The same for a list of photon lines (energy_ev and per_decay of each, as
 * rpcalc_spectrum writes them; photons_per_s is not read) of a source of
 * activity_bq: an inventory's spectrum at any age, for one. options->progeny
 * is not used. Also RPCALC_ERROR_LINE_ENERGY (a line energy not above 0, not
 * finite or above 20 MeV) and RPCALC_ERROR_BAD_AMOUNT (a per_decay negative
 * or not finite). */
RPCALC_API rpcalc_status rpcalc_dose_rate_lines(const rpcalc_photon_line *lines, size_t line_count,
                                                double activity_bq, const double *distances_m,
                                                size_t distance_count, const rpcalc_layer *layers,
                                                size_t layer_count,
                                                const rpcalc_dose_options *options, double *rates,
                                                size_t rate_capacity, uint32_t *notes);

/* The thickness (cm) of layers[solve_layer] (its own thickness ignored) for
 * which the dose rate at distance_m equals target_per_h (unit of the
 * quantity per hour), with buildup unless the beam is narrow: 0 when the
 * rate without that layer is already at or below the target. Bisection to
 * 1e-6 relative. *rate_per_h (unless NULL) receives the rate with that
 * thickness. Returns the codes of rpcalc_dose_rate, and
 * RPCALC_ERROR_TARGET_UNREACHABLE (target not above 0, not reached with the
 * layer filling the distance or 100 m, or no thickness found within the
 * search's 1,200 steps), RPCALC_ERROR_BAD_LAYER (solve_layer not below
 * layer_count, or a solve layer whose mass fractions sum beyond the double
 * range or whose attenuation per cm, mu * density, is infinite at a line
 * above the cut-off: it stops everything at any thickness and nothing at 0,
 * so no thickness meets the target). */
RPCALC_API rpcalc_status rpcalc_dose_thickness(
    rpcalc_nuclide nuclide, double activity_bq, double distance_m, const rpcalc_layer *layers,
    size_t layer_count, size_t solve_layer, double target_per_h, const rpcalc_dose_options *options,
    double *thickness_cm, double *rate_per_h, uint32_t *notes);

/* The same for a list of photon lines. */
RPCALC_API rpcalc_status rpcalc_dose_thickness_lines(
    const rpcalc_photon_line *lines, size_t line_count, double activity_bq, double distance_m,
    const rpcalc_layer *layers, size_t layer_count, size_t solve_layer, double target_per_h,
    const rpcalc_dose_options *options, double *thickness_cm, double *rate_per_h, uint32_t *notes);

/* ---- Note of the low-energy kerma fit ---------------------------------- */

/* A further bit of the dose functions' notes, beside enum rpcalc_dose_note:
 * a line below the first energy (1 keV) of the dry-air or soft-tissue
 * mu_en/rho table took its air-kerma, exposure or tissue-kerma coefficient
 * from the low-energy fit below the table (F-18's 525 eV oxygen K x-ray at a
 * cut-off of 0). H*(10) and effective dose are 0 below 10 keV and never set
 * it. */
enum rpcalc_dose_fit_note { RPCALC_NOTE_KERMA_FROM_FIT = 64 };

/* ---- Buildup rules and mixtures ----------------------------------------- */

/* How broad-beam buildup combines the media of several layers (each layer's
 * medium as rpcalc_layer.buildup_medium says). Air over the distance counts
 * as a medium only where no layer of positive thickness is crossed (with
 * RPCALC_BUILDUP_LAST: where there is no layer). */
enum rpcalc_buildup_rule {
    /* The default: the largest of the factors of the layers' media (layers of
     * positive thickness), each at the whole depth. No layer's medium gives
     * more at that depth: conservative by construction. */
    RPCALC_BUILDUP_LARGEST = 0,
    /* The medium of the last layer (nearest the dose point): the rule of
     * version 1. */
    RPCALC_BUILDUP_LAST = 1,
    /* Broder's formula: B = 1 + sum over the layers n of B_n(X_n) -
     * B_n(X_n-1), X_n the depth from the source to the end of layer n. It
     * keeps no account of the spectrum changing at each interface: for light
     * then heavy layers it tends to overestimate, for heavy then light to
     * underestimate (below RPCALC_BUILDUP_LARGEST); see docs/shielding.md. */
    RPCALC_BUILDUP_BRODER = 2
};

/* rpcalc_layer.buildup_medium: the equivalent atomic number of the layer's
 * parts (per G-P energy, from the ratio of incoherent to total attenuation
 * without coherent scattering, between the two G-P elements bracketing it). */
#define RPCALC_BUILDUP_EQUIVALENT_Z (-2)

/* A further bit of the dose functions' notes: a layer built up at its
 * equivalent atomic number lay outside the G-P elements (lighter than
 * beryllium, hydrogen-rich matter; or heavier than uranium) and took the
 * factor of the nearest one. */
enum rpcalc_buildup_note { RPCALC_NOTE_EQUIVALENT_Z_HELD = 128 };

/* ==== End of shielding and dose =========================================== */

/* ==== Intake dose ========================================================= */
/* Committed effective dose per Bq inhaled or ingested, from the ICRP tables
 * built into the library:
 *  - workers: ICRP Publication 68, e(50) (committed over 50 years);
 *    inhalation at 1 um and 5 um AMAD (5 um the ICRP 68 default) by
 *    absorption type F, M, S, and soluble or reactive gases and vapours by
 *    class; ingestion by chemical form (f1);
 *  - members of the public: ICRP Publication 72, e(70) (committed to age
 *    70), six ages; inhalation at 1 um AMAD by type F, M, S, gases and
 *    vapours by class; ingestion.
 * A coefficient includes the dose from the progeny formed in the body (the
 * ICRP convention): a short-lived daughter is not added to its parent.
 * The absorption type is always the caller's choice: the tables mark no
 * default. Noble gases and radon have no coefficient per Bq taken in. */

enum rpcalc_intake_route { RPCALC_INTAKE_INHALATION = 0, RPCALC_INTAKE_INGESTION = 1 };

enum rpcalc_intake_group {
    RPCALC_GROUP_WORKER = 0, /* ICRP 68, e(50) */
    RPCALC_GROUP_3MO = 1,    /* ICRP 72 infant of 3 months, e(70) */
    RPCALC_GROUP_1Y = 2,
    RPCALC_GROUP_5Y = 3,
    RPCALC_GROUP_10Y = 4,
    RPCALC_GROUP_15Y = 5,
    RPCALC_GROUP_ADULT = 6
};

/* Absorption types of particulates, then classes of gases and vapours. */
enum rpcalc_intake_type {
    RPCALC_INTAKE_TYPE_NONE = -1, /* ingestion; or "not chosen" */
    RPCALC_INTAKE_TYPE_F = 0,     /* fast absorption */
    RPCALC_INTAKE_TYPE_M = 1,     /* moderate */
    RPCALC_INTAKE_TYPE_S = 2,     /* slow */
    RPCALC_INTAKE_GAS_HTO = 3,    /* tritiated water vapour */
    RPCALC_INTAKE_GAS_OBT = 4,    /* organically bound tritium */
    RPCALC_INTAKE_GAS_HT = 5,     /* tritium gas */
    RPCALC_INTAKE_GAS_CH3T = 6,   /* tritiated methane */
    RPCALC_INTAKE_GAS_CO2 = 7,
    RPCALC_INTAKE_GAS_CO = 8,
    RPCALC_INTAKE_GAS_CH4 = 9,
    RPCALC_INTAKE_GAS_ORG_VAPOUR = 10, /* organic gases and vapours */
    RPCALC_INTAKE_GAS_SO2 = 11,
    RPCALC_INTAKE_GAS_CS2 = 12,
    RPCALC_INTAKE_GAS_CARBONYL = 13,  /* nickel carbonyl */
    RPCALC_INTAKE_GAS_TETROXIDE = 14, /* ruthenium tetroxide */
    RPCALC_INTAKE_GAS_VAPOUR = 15,    /* tellurium or elemental mercury vapour */
    RPCALC_INTAKE_GAS_I2 = 16,        /* elemental iodine */
    RPCALC_INTAKE_GAS_CH3I = 17       /* methyl iodide */
};

/* The ICRP table a coefficient comes from. */
enum rpcalc_intake_table {
    RPCALC_TABLE_WORKER_INHALATION = 0, /* ICRP 68 */
    RPCALC_TABLE_WORKER_INGESTION = 1,  /* ICRP 68 */
    RPCALC_TABLE_PUBLIC_INHALATION = 2, /* ICRP 72, particulates */
    RPCALC_TABLE_PUBLIC_GAS = 3,        /* ICRP 72, gases and vapours */
    RPCALC_TABLE_PUBLIC_INGESTION = 4   /* ICRP 72 */
};

/* The name of a type or gas class as the ICRP tables write it: "F", "M",
 * "S", "HTO", ..., "CH3I" (static storage), or NULL for a value that is none
 * (RPCALC_INTAKE_TYPE_NONE included). */
RPCALC_API const char *rpcalc_intake_type_name(int32_t type);

/* Reads a type or gas class name (as rpcalc_intake_type_name writes it, any
 * letter case) into *type. Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT,
 * RPCALC_ERROR_INTAKE_REQUEST (no such name). */
RPCALC_API rpcalc_status rpcalc_intake_type_find(const char *text, int32_t *type);

/* The name of a group: "worker", "3mo", "1y", "5y", "10y", "15y", "adult"
 * (static storage), or NULL for a value that is none. */
RPCALC_API const char *rpcalc_intake_group_name(int32_t group);

/* Reads a group name (as rpcalc_intake_group_name writes it, any letter
 * case) into *group. Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT,
 * RPCALC_ERROR_INTAKE_REQUEST (no such name). */
RPCALC_API rpcalc_status rpcalc_intake_group_find(const char *text, int32_t *group);

/* The annual dose limit of the ALI unless the caller gives one: 20 mSv, the
 * ICRP 60 limit for workers averaged over five years. */
#define RPCALC_WORKER_LIMIT_SV 0.02
/* Air a worker breathes in a working year: 2,000 h at 1.2 m3/h; the DAC is
 * the ALI over it. */
#define RPCALC_WORKING_YEAR_AIR_M3 2400.0

typedef struct rpcalc_intake_request {
    int32_t route;    /* enum rpcalc_intake_route */
    int32_t group;    /* enum rpcalc_intake_group */
    int32_t type;     /* enum rpcalc_intake_type: required for inhalation,
                       * RPCALC_INTAKE_TYPE_NONE for ingestion */
    int32_t reserved; /* 0 */
    double amad_um;   /* 0: the group's default (workers 5, public 1); else
                       * 1 or 5; 0 for ingestion; any of 0, 1, 5 for gases */
    const char *form; /* chemical form where a nuclide has several rows (its
                       * text as rpcalc_intake_options gives it, or one word
                       * of it such as "HTO", "organic", "inorganic", in any
                       * letter case), or NULL */
} rpcalc_intake_request;

/* One ICRP row and the coefficient a request takes from it. The strings are
 * static (never freed, never changed). */
typedef struct rpcalc_intake_coefficient {
    double sv_per_bq;          /* the coefficient; NaN for RPCALC_ERROR_INTAKE_OPEN */
    double amad_um;            /* AMAD of the value: 1 or 5; 0 for ingestion and gases */
    double f1;                 /* gut transfer factor of the row; -1 where none */
    double f1_infant;          /* f1 of the 3-month-old; -1 where none */
    int32_t table;             /* enum rpcalc_intake_table */
    int32_t type;              /* enum rpcalc_intake_type of the row */
    int32_t commitment_years;  /* 50 (workers, e(50)) or 70 (public, to age 70) */
    int32_t flagged;           /* 1: the data's quality checks mark a caveat
                                * (single source, implausible cell, age trend) */
    const char *icrp_name;     /* ICRP 38 name of the row, e.g. "Rh-102m" for
                                * the 207 d state, key (45, 102, 0) */
    const char *chemical_form; /* "" where the row names none */
    const char *qa;            /* the quality marks of the data, as written */
} rpcalc_intake_coefficient;

/* The coefficient for an intake of the nuclide. On RPCALC_OK and on
 * RPCALC_ERROR_INTAKE_OPEN (the row's value lost in the source: sv_per_bq
 * NaN, never 0) *coefficient describes the row used.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * and RPCALC_ERROR_INTAKE_REQUEST .. RPCALC_ERROR_INTAKE_OPEN. */
RPCALC_API rpcalc_status rpcalc_intake_coefficient_find(rpcalc_nuclide nuclide,
                                                        const rpcalc_intake_request *request,
                                                        rpcalc_intake_coefficient *coefficient);

/* Most rows of one nuclide in the tables. */
#define RPCALC_MAX_INTAKE_ROWS 32

/* One row of the tables as rpcalc_intake_options lists it. */
typedef struct rpcalc_intake_option {
    int32_t table;       /* enum rpcalc_intake_table */
    int32_t type;        /* enum rpcalc_intake_type */
    int32_t flagged;     /* as in rpcalc_intake_coefficient */
    uint32_t open_cells; /* bit c: sv_per_bq[c] lost in the source */
    double f1;
    double f1_infant;
    /* worker inhalation: [0] 1 um, [1] 5 um; worker ingestion: [0]; public:
     * [0..5] 3 months, 1, 5, 10, 15 years, adult. Unused and open cells NaN. */
    double sv_per_bq[6];
    const char *icrp_name;
    const char *chemical_form;
    const char *qa;
} rpcalc_intake_option;

/* Every row of the tables for the nuclide, route and group (route or group
 * -1: every one), table by table in the order of enum rpcalc_intake_table
 * and within a table as the ICRP table lists them, written to
 * options[0 .. *count - 1]: the choices a request may make. A nuclide the
 * tables do not hold gives 0 rows.
 * Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_INTAKE_REQUEST (route or group out of range),
 * RPCALC_ERROR_INTAKE_NOBLE_GAS, RPCALC_ERROR_INTAKE_RADON (nothing written,
 * *count 0), RPCALC_ERROR_CAPACITY. */
RPCALC_API rpcalc_status rpcalc_intake_options(rpcalc_nuclide nuclide, int32_t route, int32_t group,
                                               rpcalc_intake_option *options, size_t capacity,
                                               size_t *count);

/* The annual limit on intake (Bq) of a worker, limit_sv / e(50) (limit_sv 0:
 * RPCALC_WORKER_LIMIT_SV), and, when dac_bq_per_m3 is not NULL, the derived
 * air concentration ALI / RPCALC_WORKING_YEAR_AIR_M3 (Bq/m3; inhalation
 * only). Returns the statuses of rpcalc_intake_coefficient_find and
 * RPCALC_ERROR_INTAKE_WORKERS_ONLY (a public group), and
 * RPCALC_ERROR_INTAKE_INHALATION_ONLY (a DAC asked for ingestion). */
RPCALC_API rpcalc_status rpcalc_intake_ali(rpcalc_nuclide nuclide,
                                           const rpcalc_intake_request *request, double limit_sv,
                                           double *ali_bq, double *dac_bq_per_m3);

/* One intake of a mixture and what it commits. */
typedef struct rpcalc_intake_item {
    rpcalc_nuclide nuclide;
    int32_t reserved; /* 0 */
    double intake_bq; /* finite, >= 0 */
    rpcalc_intake_request request;
} rpcalc_intake_item;

typedef struct rpcalc_intake_result {
    int32_t status;      /* rpcalc_status of the item's lookup */
    int32_t reserved;    /* 0 */
    double committed_sv; /* intake times coefficient; 0 unless status OK */
    double ali_bq;       /* workers; NaN for the public or without a coefficient */
    double fraction;     /* intake / ALI; NaN where the ALI is */
    rpcalc_intake_coefficient coefficient; /* as rpcalc_intake_coefficient_find */
} rpcalc_intake_result;

/* The committed dose of the intakes items[0 .. count - 1] (each nuclide with
 * its own request) and, for workers, the sum of fractions sum(I / ALI) (the
 * mixture commits the limit at 1). results[i] receives each item's outcome
 * (capacity >= count). *total_sv (unless NULL) receives the sum of the
 * items' doses, *sum_of_fractions (unless NULL) theirs (NaN when an item is
 * not a worker's). Returns RPCALC_OK when every item has a coefficient, else
 * the status of the first item that has none (every result is written all
 * the same, the totals then count the items that have one);
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_CAPACITY (nothing written),
 * RPCALC_ERROR_TOO_LARGE (count above RPCALC_MAX_INITIAL),
 * RPCALC_ERROR_INTAKE_REQUEST (an intake or the limit out of range: nothing
 * written). */
RPCALC_API rpcalc_status rpcalc_intake_dose(const rpcalc_intake_item *items, size_t count,
                                            double limit_sv, rpcalc_intake_result *results,
                                            size_t capacity, double *total_sv,
                                            double *sum_of_fractions);

/* How a member of an inventory enters its intake dose. */
enum rpcalc_intake_outcome {
    RPCALC_INTAKE_COUNTED = 0,       /* its coefficient times its activity counts */
    RPCALC_INTAKE_IN_PARENT = 1,     /* short-lived progeny with no coefficient of
                                      * its own: included in the coefficient of
                                      * the parent of its tree */
    RPCALC_INTAKE_NO_COEFFICIENT = 2 /* none applies: see status */
};

typedef struct rpcalc_intake_member {
    rpcalc_nuclide nuclide;
    int32_t parent;                        /* index into initial of the tree's parent */
    int32_t outcome;                       /* enum rpcalc_intake_outcome */
    int32_t status;                        /* rpcalc_status of the member's lookup */
    double becquerels;                     /* the member's activity taken in */
    double committed_sv;                   /* 0 unless counted */
    rpcalc_intake_coefficient coefficient; /* when status is OK or
                                            * RPCALC_ERROR_INTAKE_OPEN */
} rpcalc_intake_member;

/* The committed dose of an intake of a whole inventory at time_s: initial
 * (as rpcalc_decay takes it) decayed to time_s tree by tree, and every
 * member with activity then (each tree's parent always, unless given with
 * an amount of 0: it is there to give its type) listed with its lookup. A member takes the type and
 * form of its tree's parent (types[i] for initial[i]; a request's type and form, with types NULL,
 * for all), unless its own nuclide is among the initial ones: then it takes that one's. The route,
 * group and AMAD are the request's. The total counts the members with a coefficient; none is
 * dropped silently: a member without one is listed IN_PARENT (no rows of its own, shorter-lived
 * than a counted parent, e.g. Ba-137m of Cs-137) or NO_COEFFICIENT with its status. types[0 ..
 * initial_count - 1]  rpcalc_intake_request of each initial nuclide (only type and form are read),
 * or NULL members[0 .. *member_count - 1] receive the members, tree by tree in the order of initial
 * (a nuclide given twice: one tree with the sum and the first type) *total_sv the committed dose of
 * the intake (Sv) *sum_of_fractions (unless NULL) total / limit for workers (limit_sv 0:
 *                                 RPCALC_WORKER_LIMIT_SV), NaN for the public
 * Returns RPCALC_OK, RPCALC_ERROR_CAPACITY (*member_count = the members
 * needed), RPCALC_ERROR_INTAKE_REQUEST (route, group, type, AMAD or limit),
 * RPCALC_ERROR_OVERFLOW (an activity or the total is not a finite number:
 * the amounts are too large; nothing written), and the errors of
 * rpcalc_decay. */
RPCALC_API rpcalc_status rpcalc_intake_inventory(
    const rpcalc_amount *initial, const rpcalc_intake_request *types, size_t initial_count,
    double time_s, const rpcalc_intake_request *request, double limit_sv, void *workspace,
    size_t workspace_size, rpcalc_intake_member *members, size_t member_capacity,
    size_t *member_count, double *total_sv, double *sum_of_fractions);

/* ==== End of intake dose ================================================== */

/* ==== Vocabulary: names, units, values and thresholds ===================== */
/* The words of every face of rpcalc (the command-line tool, the Python
 * package, the web page) come from here, so that each accepts the same text
 * and means the same by it. Every string returned is static (never freed,
 * never changed), UTF-8, without a final period.                           */

/* ---- Elements ----------------------------------------------------------- */

/* The symbol of element z ("Co" for 27), Z 1 .. 110; NULL otherwise. */
RPCALC_API const char *rpcalc_element_symbol(int32_t z);

/* The English name of element z with a capital ("Cobalt"), in the IUPAC
 * spelling (Aluminium, Caesium, Sulfur), Z 1 .. 110; NULL otherwise. */
RPCALC_API const char *rpcalc_element_name(int32_t z);

/* Z of an element symbol (any letter case: "co", "CO") or English name (any
 * letter case, both spellings where English has two: aluminium and
 * aluminum, caesium and cesium, sulfur and sulphur). Leading and trailing
 * spaces are ignored. Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT,
 * RPCALC_ERROR_UNKNOWN_ELEMENT. */
RPCALC_API rpcalc_status rpcalc_element_find(const char *text, int32_t *z);

/* ---- Materials ---------------------------------------------------------- */

/* The alias number `index` (0, 1, ...) of the catalog material `id`, the
 * further short names rpcalc_material_find takes besides its key ("perspex"
 * and "acrylic" for pmma); NULL past its last alias or for an id that is no
 * catalog material. */
RPCALC_API const char *rpcalc_material_alias(int32_t id, int32_t index);

/* ---- Decay modes -------------------------------------------------------- */

/* Styles of the names of a decay mode. */
enum rpcalc_mode_style {
    RPCALC_MODE_SYMBOL = 0, /* "β−", "α", "EC/β+", "IT" (UTF-8) */
    RPCALC_MODE_ASCII = 1,  /* "beta-", "alpha", "EC/beta+", "IT" */
    RPCALC_MODE_WORDS = 2   /* "beta- decay", "alpha decay" */
};

/* The name of a decay mode code of rpcalc_branch.mode (1 .. 20, the codes of
 * GETDECAYMODE) in a style; NULL for another code or style. */
RPCALC_API const char *rpcalc_decay_mode_name(int32_t mode, int32_t style);

/* ---- Notes -------------------------------------------------------------- */

/* The sentence that explains one rpcalc_dose_note bit ("above 15 MeV the
 * 15 MeV buildup factor is used"); NULL for a value that is not exactly one
 * known bit. */
RPCALC_API const char *rpcalc_note_text(uint32_t note);

/* ---- Dose quantities ---------------------------------------------------- */

/* The key of a quantity of enum rpcalc_quantity as the command line and
 * Python write it ("h*10", "air-kerma", "effective-ap", "effective-iso",
 * "exposure", "tissue-kerma"); NULL for a value out of range. */
RPCALC_API const char *rpcalc_quantity_key(int32_t quantity);

/* Its name in words ("ambient dose equivalent H*(10)"); NULL out of range. */
RPCALC_API const char *rpcalc_quantity_name(int32_t quantity);

/* Its short label for column headings ("H*(10)", "air kerma", "E(AP)");
 * NULL out of range. */
RPCALC_API const char *rpcalc_quantity_label(int32_t quantity);

/* The unit of its rate, "Sv/h", "Gy/h" (air and tissue kerma) or "R/h";
 * NULL out of range. */
RPCALC_API const char *rpcalc_quantity_unit(int32_t quantity);

/* The quantity of a key or alias ("h*10", "H*(10)", "h10", "ambient",
 * "air-kerma", "kerma", "E(ISO)", "tissue-kerma", ...): letter case, spaces
 * and punctuation other than '*' are ignored. Returns RPCALC_OK,
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NAME. */
RPCALC_API rpcalc_status rpcalc_quantity_find(const char *text, int32_t *quantity);

/* ---- Values with units -------------------------------------------------- */

/* Kinds of value, each with the library's unit it is read into; a call
 * names the kinds it takes as a combination of these bits. */
enum rpcalc_value_kind {
    RPCALC_VALUE_NUMBER = 1,         /* a bare number, "2.5"; no unit */
    RPCALC_VALUE_FRACTION = 2,       /* a percentage, "1%", as a fraction: 0.01 */
    RPCALC_VALUE_ATOMS = 4,          /* atoms: "3e20 atoms" */
    RPCALC_VALUE_MASS = 8,           /* g: fg pg ng ug mg g kg */
    RPCALC_VALUE_ACTIVITY = 16,      /* Bq: mBq .. EBq, pCi .. kCi, dpm */
    RPCALC_VALUE_TIME = 32,          /* s: ms s sec min h hr d day(s) mo month(s) y yr year(s) */
    RPCALC_VALUE_DATE = 64,          /* s since 1970-01-01 00:00 UTC: "2024-03-15" */
    RPCALC_VALUE_LENGTH = 128,       /* cm (distances, thicknesses): mm cm m */
    RPCALC_VALUE_DENSITY = 256,      /* g/cm3: g/cm3 g/cm^3 g/cm³ g/cc kg/m3 kg/m^3 kg/m³ */
    RPCALC_VALUE_SV_RATE = 512,      /* Sv/h: nSv/h .. Sv/h, urem/h .. rem/h */
    RPCALC_VALUE_GY_RATE = 1024,     /* Gy/h: nGy/h .. Gy/h, urad/h .. rad/h */
    RPCALC_VALUE_R_RATE = 2048,      /* R/h: nR/h .. R/h */
    RPCALC_VALUE_ENERGY = 4096,      /* eV: eV keV MeV GeV, any letter case */
    RPCALC_VALUE_DOSE = 8192,        /* Sv: nSv uSv mSv Sv, urem mrem rem */
    RPCALC_VALUE_PER_MASS = 16384,   /* Bq/g: an activity unit / mg, g or kg ("MBq/g") */
    RPCALC_VALUE_PER_VOLUME = 32768, /* Bq/cm3: an activity unit / cm3, cm^3, cm³, cc,
                                      * mL, ml, L, l, m3, m^3 or m³ ("Bq/cm3") */
    RPCALC_VALUE_PER_LENGTH = 65536, /* Bq/cm: an activity unit / mm, cm or m ("Bq/cm") */
    RPCALC_VALUE_PER_AREA = 131072,  /* Bq/cm2: an activity unit / mm2, cm2, m2, each
                                      * also as ^2 or ² ("Bq/cm2", "kBq/m²") */
    RPCALC_VALUE_DOSE_RATE = 512 | 1024 | 2048 /* a rate of any dose quantity */
};

typedef struct rpcalc_value {
    int32_t kind;     /* the one rpcalc_value_kind bit of the text's unit */
    int32_t reserved; /* 0 */
    double value;     /* in the kind's unit */
    const char *unit; /* that unit: "", "atoms", "g", "Bq", "s", "cm", "g/cm3",
                       * "Sv/h", "Gy/h", "R/h", "eV", "Sv", "Bq/g", "Bq/cm3",
                       * "Bq/cm", "Bq/cm2" */
} rpcalc_value;

/* Reads a value with its unit into the library's unit of its kind.
 *
 * Forms: a decimal number ("2", "-0.5", ".5", "1e-3", "2.5E6"), optionally
 * followed by spaces, then a unit of the lists above (letter case matters,
 * except in the energy units: "mBq" is not "MBq"); the micro sign may be
 * written u, U+00B5 or U+03BC ("uSv/h", "µSv/h", "μSv/h"). An ISO 8601
 * calendar date YYYY-MM-DD (proleptic Gregorian, years 0001 .. 9999) is
 * read as its 00:00 UTC, in seconds since 1970-01-01 00:00 UTC (negative
 * before 1970). Spaces and tabs before and after are ignored; at most 63
 * characters are read before the NUL, a longer text is no value. Times are
 * in mean years of 365.25 d and mean months of a twelfth of that; 1 Ci is
 * 3.7e10 Bq, 1 dpm 1/60 Bq, 1 rem 0.01 Sv, 1 rad 0.01 Gy, 1 L 1000 cm3.
 *
 * `kinds` is the combination of rpcalc_value_kind bits the caller takes; a
 * value of any other kind is refused. Returns RPCALC_OK,
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_BAD_FLAGS (kinds holds no known
 * bit or an unknown one), RPCALC_ERROR_VALUE_SYNTAX, RPCALC_ERROR_UNKNOWN_UNIT,
 * RPCALC_ERROR_UNIT_NOT_ACCEPTED, RPCALC_ERROR_MISSING_UNIT (a bare number
 * without RPCALC_VALUE_NUMBER in kinds), RPCALC_ERROR_VALUE_RANGE (negative,
 * or beyond 1e-30 .. 1e30 in magnitude: an overflow or underflow of the
 * number typed is not taken for infinity or zero), RPCALC_ERROR_BAD_DATE. */
RPCALC_API rpcalc_status rpcalc_parse_value(const char *text, uint32_t kinds, rpcalc_value *value);

/* A unit rpcalc_parse_value reads. */
typedef struct rpcalc_unit_entry {
    const char *name;   /* as typed, ASCII: "uSv/h", "g/cm3" */
    const char *symbol; /* as printed: "µSv/h" */
    uint32_t kind;      /* its rpcalc_value_kind bit */
    int32_t display;    /* 1: one of the units outputs print values in (for
                         * each kind a series such as nSv/h µSv/h mSv/h Sv/h) */
    double factor;      /* the kind's unit per one of this unit */
} rpcalc_unit_entry;

/* The units rpcalc_parse_value reads, grouped by kind, in static storage;
 * *count (unless NULL) receives their number. The per-mass, per-volume,
 * per-length and per-area compounds ("MBq/g", "Bq/cm3", "Bq/cm2") are formed
 * from the activity units and the denominators listed at
 * RPCALC_VALUE_PER_MASS .. RPCALC_VALUE_PER_AREA, not listed here. */
RPCALC_API const rpcalc_unit_entry *rpcalc_units(size_t *count);

/* The rpcalc_value_kind bit of a rate of the quantity: RPCALC_VALUE_SV_RATE,
 * RPCALC_VALUE_GY_RATE or RPCALC_VALUE_R_RATE; 0 for a value out of range. */
RPCALC_API uint32_t rpcalc_quantity_rate_kind(int32_t quantity);

/* ---- When a decaying mixture stays below a threshold -------------------- */

/* What the total compared with a threshold counts. */
enum rpcalc_threshold_kind {
    RPCALC_THRESHOLD_ACTIVITY = 0,      /* Bq of every member */
    RPCALC_THRESHOLD_MASS = 1,          /* g of the members that decay (stable
                                         * ones and the fission entry left out) */
    RPCALC_THRESHOLD_DOSE_RATE = 2,     /* the rate of options->quantity (unit
                                         * per hour) at 1 m, no layer: each
                                         * member's own lines, as the listed
                                         * progeny counts itself */
    RPCALC_THRESHOLD_INGESTION_DOSE = 3 /* Sv if the mixture were ingested */
};

/* Flags of rpcalc_time_below. */
enum rpcalc_below_flags {
    /* The threshold is a fraction of the total at time 0 (0.01 for 1 %). */
    RPCALC_BELOW_RELATIVE = 1
};

/* Outcomes of the search. */
enum rpcalc_below_outcome {
    RPCALC_BELOW_FROM_START = 0, /* below at time 0 and at every later time */
    RPCALC_BELOW_FOUND = 1,      /* below from time_s on */
    RPCALC_BELOW_NOT_REACHED = 2 /* still at or above at the horizon, 1e18 s */
};

typedef struct rpcalc_below_result {
    int32_t outcome;      /* enum rpcalc_below_outcome */
    int32_t reserved;     /* 0 */
    double time_s;        /* FOUND: the earliest time from which the total
                           * stays below; FROM_START 0; NOT_REACHED 1e18 */
    double value;         /* the total at time_s */
    double initial_value; /* the total at time 0 */
    double threshold;     /* the threshold compared (absolute) */
    double peak_time_s;   /* the time of the largest total on the grid */
    double peak_value;    /* that total */
    rpcalc_member keeper; /* the member with the largest part of the total
                           * at the last time it is at or above the threshold
                           * (at time 0 when FROM_START): the one that keeps
                           * it above the threshold last (Xe-131m for I-131) */
    double keeper_value;  /* its part of the total then */
    int32_t steps;        /* the bisection steps taken */
    int32_t reserved2;    /* 0 */
} rpcalc_below_result;

/* The most bisection steps of rpcalc_time_below. */
#define RPCALC_BELOW_MAX_STEPS 200

/* The earliest time after which the total of the mixture's members (the
 * initial amounts decayed as rpcalc_decay does) stays below a threshold.
 * The total need not fall from the start: progeny that grow in can make it
 * rise first. The search takes the totals at 0 and at 999 times from 1e-3 s
 * to 1e18 s spaced evenly in log t, finds the last of them at or above the
 * threshold and bisects between it and the next to 1e-6 relative (at most
 * RPCALC_BELOW_MAX_STEPS steps): a dip below the threshold between two grid
 * times, or a return above it, is not seen. options (NULL: the defaults,
 * H*(10)) gives the quantity, cut-off and air of a dose-rate threshold;
 * options->progeny is not read, its layers are none, the distance 1 m.
 * Returns RPCALC_OK and the errors of rpcalc_decay and rpcalc_dose_rate for
 * the initial amounts and options; RPCALC_ERROR_NULL_ARGUMENT (result, or
 * initial with an initial_count above 0); RPCALC_ERROR_BAD_THRESHOLD;
 * RPCALC_ERROR_BAD_FLAGS; RPCALC_ERROR_SEARCH_LIMIT. */
RPCALC_API rpcalc_status rpcalc_time_below(const rpcalc_amount *initial, size_t initial_count,
                                           int32_t threshold_kind, double threshold, int32_t flags,
                                           const rpcalc_dose_options *options, void *workspace,
                                           size_t workspace_size, rpcalc_below_result *result);

/* ==== End of vocabulary =================================================== */
/* ==== Volume sources and scenes =========================================== */
/* A source body with a uniform activity, shield bodies, dose points, in 3-D
 * (cm). The dose rate at a dose point is the point kernel of the section
 * above integrated over the source body:
 *
 *   rate = integral of S * sum over lines of I * exp(-depth) * B * c(E)
 *          / (4 pi r^2) dV
 *
 * S the activity per unit length, area or volume, depth the mean free paths
 * along the straight ray from the source point to the dose point summed over
 * every body it crosses (the source body's own path included: a body of
 * volume absorbs its own photons) and the air outside the bodies (with
 * options.dose.air; vacuum without). Broad beam: B of each ray by
 * options.dose.buildup_rule over the media it crosses in their order (the
 * source body's included, air's only where it crosses no body; by default
 * the largest of their factors at the ray's whole depth), or of
 * options.dose.buildup_medium; narrow beam: no buildup, the total mu. Rays are exact: planes,
 * spheres and cylinders are intersected in closed form. A point source is the kernel itself (behind
 * slabs normal to the ray, rpcalc_dose_rate's result bit for bit); every other body is integrated
 * by adaptive cubature (Gauss-Kronrod in 1-D, Genz-Malik in 2-D and 3-D, the region with the
 * largest error split in two) until the estimated error of every quantity's rate is within
 * options.tolerance of it, or the evaluation budget runs out. A dose point
 * on the surface of a source body of volume is allowed: the integrable
 * 1/r^2 there is isolated by subdivision toward it. Bodies may touch but
 * not overlap; overlaps are found along exact chords on a grid of lines
 * over the common bounding box and through the bodies' centres and axes, so
 * that an overlap narrower than 1/24 of that box in two directions and off
 * those lines can pass unnoticed. */

enum rpcalc_body_shape {
    RPCALC_BODY_POINT = 0,     /* at a */
    RPCALC_BODY_LINE = 1,      /* segment from a to b */
    RPCALC_BODY_DISK = 2,      /* centre a, normal along axis, radius_cm,
                                * inner_radius_cm (0: full disk) */
    RPCALC_BODY_RECTANGLE = 3, /* corners a and b, normal along axis (a and b
                                * equal on it) */
    RPCALC_BODY_SPHERE = 4,    /* centre a, radius_cm, inner_radius_cm (0:
                                * solid; above 0: a shell) */
    RPCALC_BODY_CYLINDER = 5,  /* base centre a, along +axis for length_cm
                                * (INFINITY: infinite both ways, a's axis
                                * coordinate unused), radius_cm,
                                * inner_radius_cm (0: solid) */
    RPCALC_BODY_BOX = 6,       /* corners a (low) and b (high), axis-aligned */
    RPCALC_BODY_SLAB = 7       /* a[axis] <= x[axis] <= b[axis], infinite in
                                * the other two directions */
};

/* One body. Points, lines, disks and rectangles have no volume and no
 * material (source bodies only); the others are shields or sources of volume
 * with a material as rpcalc_layer takes it. */
typedef struct rpcalc_body {
    int32_t shape; /* enum rpcalc_body_shape */
    int32_t axis;  /* 0 x, 1 y, 2 z: disks, rectangles, cylinders, slabs */
    double a[3];   /* cm */
    double b[3];   /* cm */
    double radius_cm;
    double inner_radius_cm;
    double length_cm;
    int32_t material;       /* catalog id, or 0: the mixture of parts[] */
    int32_t buildup_medium; /* -1: the material's medium */
    double density_g_cm3;   /* <= 0: the material's default density */
    int32_t part_count;     /* parts of a mixture (material 0), 1..16 */
    int32_t reserved;       /* 0 */
    rpcalc_material_part parts[RPCALC_MAX_MATERIAL_PARTS];
} rpcalc_body;

/* Most shield bodies of one scene. */
#define RPCALC_MAX_SHIELD_BODIES 16

enum rpcalc_activity_unit {
    RPCALC_ACTIVITY_TOTAL = 0,   /* Bq in the whole source body */
    RPCALC_ACTIVITY_PER_CM = 1,  /* Bq/cm of a line */
    RPCALC_ACTIVITY_PER_CM2 = 2, /* Bq/cm^2 of a disk or rectangle */
    RPCALC_ACTIVITY_PER_CM3 = 3, /* Bq/cm^3 of a body of volume */
    RPCALC_ACTIVITY_PER_GRAM = 4 /* Bq/g of a body of volume */
};

typedef struct rpcalc_scene {
    rpcalc_body source;
    double activity;            /* >= 0, finite, in activity_unit */
    int32_t activity_unit;      /* enum rpcalc_activity_unit */
    int32_t reserved;           /* 0 */
    const rpcalc_body *shields; /* shields[0 .. shield_count - 1] (NULL for 0) */
    size_t shield_count;        /* 0 .. RPCALC_MAX_SHIELD_BODIES */
} rpcalc_scene;

typedef struct rpcalc_dose_point {
    double position_cm[3];
} rpcalc_dose_point;

typedef struct rpcalc_scene_options {
    /* The point kernel's options: beam, buildup medium, progeny, cut-off,
     * air outside the bodies; quantity is that of the per-line rates (every
     * quantity's total is computed). */
    rpcalc_dose_options dose;
    double tolerance;        /* relative, on each quantity's rate (1e-3) */
    int64_t max_evaluations; /* kernel evaluations per dose point (200000) */
} rpcalc_scene_options;

/* Fills *options with the defaults: rpcalc_dose_options_default, a
 * tolerance of 1e-3, 200000 evaluations. Does nothing for NULL. */
RPCALC_API void rpcalc_scene_options_default(rpcalc_scene_options *options);

/* The result at one dose point; arrays indexed by enum rpcalc_quantity. */
typedef struct rpcalc_scene_dose {
    double rate_per_h[6];       /* in each quantity's unit per hour */
    double uncollided_per_h[6]; /* exp(-depth) without buildup */
    double buildup_per_h[6];    /* rate minus uncollided */
    double error_per_h[6];      /* estimated error of rate (0: a point source) */
    int64_t evaluations;        /* kernel evaluations of the integration (the
                                 * per-line rates, when asked, take one more
                                 * rule per final region) */
    int32_t converged;          /* 1: every rate within the tolerance */
    uint32_t notes;             /* rpcalc_dose_note bits of any line */
} rpcalc_scene_dose;

/* One line's contribution at one dose point, in options.dose.quantity. */
typedef struct rpcalc_scene_line {
    double energy_ev;
    double per_decay; /* photons per decay of the source */
    double rate_per_h;
} rpcalc_scene_line;

/* Which bodies or dose point a refusal names: -1 the source body, 0.. the
 * shields by index; for RPCALC_ERROR_BAD_DOSE_POINT first is the point's
 * index. */
typedef struct rpcalc_scene_problem {
    int32_t first;
    int32_t second;
} rpcalc_scene_problem;

/* The workspace (bytes) rpcalc_scene_dose_rate needs for the nuclide (with
 * its progeny as options->dose says, lines above the cut-off) and the
 * options' budget; rpcalc_scene_workspace_size_lines for line_count lines.
 * Any alignment will do. Returns RPCALC_OK, RPCALC_ERROR_NULL_ARGUMENT, the
 * codes of the nuclide and options checks of rpcalc_dose_rate and
 * RPCALC_ERROR_BAD_SCENE_OPTIONS. */
RPCALC_API rpcalc_status rpcalc_scene_workspace_size(rpcalc_nuclide nuclide,
                                                     const rpcalc_scene_options *options,
                                                     size_t *bytes);
RPCALC_API rpcalc_status rpcalc_scene_workspace_size_lines(size_t line_count,
                                                           const rpcalc_scene_options *options,
                                                           size_t *bytes);

/* The dose rates of the scene's source of the nuclide (with its progeny as
 * options->dose says) at points[0 .. point_count - 1], to
 * doses[0 .. point_count - 1]. lines (unless NULL with line_capacity 0)
 * receives each counted line's rate at each point, point by point:
 * lines[p * n + l], n = *line_count / point_count. options NULL: the
 * defaults. problem (unless NULL) names the bodies or point of a refusal.
 * Returns RPCALC_OK, RPCALC_ERROR_NOT_CONVERGED (results written),
 * RPCALC_ERROR_NULL_ARGUMENT, RPCALC_ERROR_UNKNOWN_NUCLIDE,
 * RPCALC_ERROR_BAD_AMOUNT (activity), RPCALC_ERROR_UNKNOWN_MATERIAL,
 * RPCALC_ERROR_UNKNOWN_MEDIUM, RPCALC_ERROR_BAD_OPTIONS, the codes
 * -110 .. -115, RPCALC_ERROR_WORKSPACE, RPCALC_ERROR_TOO_LARGE,
 * RPCALC_ERROR_CAPACITY (doses or lines too small: *line_count holds the
 * lines needed), RPCALC_ERROR_OVERFLOW (a rate beyond the double range;
 * the doses of the points before it are written). */
RPCALC_API rpcalc_status rpcalc_scene_dose_rate(rpcalc_nuclide nuclide, const rpcalc_scene *scene,
                                                const rpcalc_dose_point *points, size_t point_count,
                                                const rpcalc_scene_options *options,
                                                void *workspace, size_t workspace_size,
                                                rpcalc_scene_dose *doses, size_t dose_capacity,
                                                rpcalc_scene_line *lines, size_t line_capacity,
                                                size_t *line_count, rpcalc_scene_problem *problem);

/* The same for a list of photon lines (energy_ev and per_decay of each, as
 * rpcalc_dose_rate_lines reads them): monoenergetic problems, an aged
 * inventory's spectrum. Also RPCALC_ERROR_LINE_ENERGY. */
RPCALC_API rpcalc_status rpcalc_scene_dose_rate_lines(
    const rpcalc_photon_line *photon_lines, size_t photon_line_count, const rpcalc_scene *scene,
    const rpcalc_dose_point *points, size_t point_count, const rpcalc_scene_options *options,
    void *workspace, size_t workspace_size, rpcalc_scene_dose *doses, size_t dose_capacity,
    rpcalc_scene_line *lines, size_t line_capacity, size_t *line_count,
    rpcalc_scene_problem *problem);

/* ==== End of volume sources and scenes ==================================== */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RPCALC_API_H */
