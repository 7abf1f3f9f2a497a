"""The one ctypes declaration of the stateless interface (include/rpcalc_api.h):
its structs, limits, enumerations, statuses and function signatures.

Every other module of the package that calls an rpcalc_ function takes its
types from here. python/tests/test_capi_layout.py compiles a probe of the
header and checks every struct's size and field offsets, every limit and
every enumerator against the declarations below.
"""
import ctypes

c_int32 = ctypes.c_int32
c_uint32 = ctypes.c_uint32
c_size_t = ctypes.c_size_t
c_double = ctypes.c_double
c_char_p = ctypes.c_char_p
_P = ctypes.POINTER

# ---- limits (#define) ----------------------------------------------------------

RPCALC_API_VERSION = 2
RPCALC_NAME_CAPACITY = 16
RPCALC_MAX_BRANCHES = 8
RPCALC_MAX_INITIAL = 4096
RPCALC_MAX_MATERIAL_PARTS = 16
RPCALC_MAX_LAYERS = 16
RPCALC_MAX_SOURCE_MEMBERS = 64
RPCALC_MAX_INTAKE_ROWS = 32
RPCALC_MAX_SHIELD_BODIES = 16
RPCALC_WORKER_LIMIT_SV = 0.02
RPCALC_WORKING_YEAR_AIR_M3 = 2400.0
RPCALC_BELOW_MAX_STEPS = 200
RPCALC_BUILDUP_EQUIVALENT_Z = -2  # rpcalc_layer.buildup_medium: the layer's equivalent Z

# ---- statuses (enum rpcalc_status) --------------------------------------------

STATUSES = {
    "RPCALC_OK": 0,
    "RPCALC_ERROR_NULL_ARGUMENT": -1,
    "RPCALC_ERROR_CAPACITY": -2,
    "RPCALC_ERROR_NAME_SYNTAX": -3,
    "RPCALC_ERROR_UNKNOWN_ELEMENT": -4,
    "RPCALC_ERROR_UNKNOWN_NUCLIDE": -5,
    "RPCALC_ERROR_BAD_AMOUNT": -6,
    "RPCALC_ERROR_BAD_UNIT": -7,
    "RPCALC_ERROR_NOT_RADIOACTIVE": -8,
    "RPCALC_ERROR_BAD_TIME": -9,
    "RPCALC_ERROR_BAD_ENERGY": -10,
    "RPCALC_ERROR_WORKSPACE": -11,
    "RPCALC_ERROR_TOO_LARGE": -12,
    "RPCALC_ERROR_OVERFLOW": -13,
    "RPCALC_ERROR_BAD_FLAGS": -14,
    "RPCALC_ERROR_INTERNAL": -15,
    "RPCALC_ERROR_UNKNOWN_MATERIAL": -100,
    "RPCALC_ERROR_BAD_LAYER": -101,
    "RPCALC_ERROR_BAD_DISTANCE": -102,
    "RPCALC_ERROR_BAD_OPTIONS": -103,
    "RPCALC_ERROR_LINE_ENERGY": -104,
    "RPCALC_ERROR_TARGET_UNREACHABLE": -105,
    "RPCALC_ERROR_UNKNOWN_MEDIUM": -106,
    "RPCALC_ERROR_BAD_BODY": -110,
    "RPCALC_ERROR_BAD_BODY_MATERIAL": -111,
    "RPCALC_ERROR_BODIES_OVERLAP": -112,
    "RPCALC_ERROR_BAD_ACTIVITY_UNIT": -113,
    "RPCALC_ERROR_BAD_DOSE_POINT": -114,
    "RPCALC_ERROR_BAD_SCENE_OPTIONS": -115,
    "RPCALC_ERROR_NOT_CONVERGED": -116,
    "RPCALC_ERROR_INTAKE_REQUEST": -130,
    "RPCALC_ERROR_INTAKE_NOBLE_GAS": -131,
    "RPCALC_ERROR_INTAKE_RADON": -132,
    "RPCALC_ERROR_INTAKE_NOT_TABULATED": -133,
    "RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED": -134,
    "RPCALC_ERROR_INTAKE_TYPE_REQUIRED": -135,
    "RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED": -136,
    "RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED": -137,
    "RPCALC_ERROR_INTAKE_FORM_REQUIRED": -138,
    "RPCALC_ERROR_INTAKE_FORM_UNKNOWN": -139,
    "RPCALC_ERROR_INTAKE_OPEN": -140,
    "RPCALC_ERROR_INTAKE_WORKERS_ONLY": -141,
    "RPCALC_ERROR_INTAKE_INHALATION_ONLY": -142,
    "RPCALC_ERROR_VALUE_SYNTAX": -150,
    "RPCALC_ERROR_UNKNOWN_UNIT": -151,
    "RPCALC_ERROR_UNIT_NOT_ACCEPTED": -152,
    "RPCALC_ERROR_MISSING_UNIT": -153,
    "RPCALC_ERROR_VALUE_RANGE": -154,
    "RPCALC_ERROR_BAD_DATE": -155,
    "RPCALC_ERROR_UNKNOWN_NAME": -156,
    "RPCALC_ERROR_BAD_THRESHOLD": -157,
    "RPCALC_ERROR_SEARCH_LIMIT": -158,
}
globals().update(STATUSES)

# The statuses that say a nuclide name or key is wrong (NuclideNotFound), and
# those that say another argument is (InvalidArgument); any other error
# raises RpcalcError.
NUCLIDE_STATUSES = frozenset(STATUSES[name] for name in (
    "RPCALC_ERROR_NAME_SYNTAX", "RPCALC_ERROR_UNKNOWN_ELEMENT", "RPCALC_ERROR_UNKNOWN_NUCLIDE"))
ARGUMENT_STATUSES = frozenset(STATUSES[name] for name in (
    "RPCALC_ERROR_NULL_ARGUMENT", "RPCALC_ERROR_BAD_AMOUNT", "RPCALC_ERROR_BAD_UNIT",
    "RPCALC_ERROR_NOT_RADIOACTIVE", "RPCALC_ERROR_BAD_TIME", "RPCALC_ERROR_BAD_ENERGY",
    "RPCALC_ERROR_BAD_FLAGS", "RPCALC_ERROR_UNKNOWN_MATERIAL", "RPCALC_ERROR_BAD_LAYER",
    "RPCALC_ERROR_BAD_DISTANCE", "RPCALC_ERROR_BAD_OPTIONS", "RPCALC_ERROR_LINE_ENERGY",
    "RPCALC_ERROR_TARGET_UNREACHABLE", "RPCALC_ERROR_UNKNOWN_MEDIUM",
    "RPCALC_ERROR_VALUE_SYNTAX", "RPCALC_ERROR_UNKNOWN_UNIT", "RPCALC_ERROR_UNIT_NOT_ACCEPTED",
    "RPCALC_ERROR_MISSING_UNIT", "RPCALC_ERROR_VALUE_RANGE", "RPCALC_ERROR_BAD_DATE",
    "RPCALC_ERROR_UNKNOWN_NAME", "RPCALC_ERROR_BAD_THRESHOLD", "RPCALC_ERROR_BAD_BODY",
    "RPCALC_ERROR_BAD_BODY_MATERIAL", "RPCALC_ERROR_BODIES_OVERLAP",
    "RPCALC_ERROR_BAD_ACTIVITY_UNIT", "RPCALC_ERROR_BAD_DOSE_POINT",
    "RPCALC_ERROR_BAD_SCENE_OPTIONS"))

# ---- other enumerations ----------------------------------------------------------

ENUMS = {
    # enum rpcalc_daughter_kind
    "RPCALC_DAUGHTER_NUCLIDE": 0,
    "RPCALC_DAUGHTER_FISSION": 1,
    # enum rpcalc_unit
    "RPCALC_UNIT_ATOMS": 0,
    "RPCALC_UNIT_GRAMS": 1,
    "RPCALC_UNIT_BECQUERELS": 2,
    # enum rpcalc_member_kind
    "RPCALC_MEMBER_NUCLIDE": 0,
    "RPCALC_MEMBER_FISSION": 1,
    # enum rpcalc_line_flags
    "RPCALC_LINES_GAMMA": 1,
    "RPCALC_LINES_XRAY": 2,
    "RPCALC_LINES_ALL": 3,
    # enum rpcalc_dose_note
    "RPCALC_NOTE_PAST_FIT_DEPTH": 1,
    "RPCALC_NOTE_BELOW_BUILDUP_TABLE": 2,
    "RPCALC_NOTE_ABOVE_BUILDUP_TABLE": 4,
    "RPCALC_NOTE_SUSPECT_BUILDUP_ROW": 8,
    "RPCALC_NOTE_BELOW_ATTENUATION_TABLE": 16,
    "RPCALC_NOTE_CUTOFF_LEAVES_OUT": 32,
    # enum rpcalc_dose_fit_note
    "RPCALC_NOTE_KERMA_FROM_FIT": 64,
    # enum rpcalc_buildup_note
    "RPCALC_NOTE_EQUIVALENT_Z_HELD": 128,
    # enum rpcalc_caller_table_note
    "RPCALC_NOTE_PAST_CALLER_TABLE": 256,
    # enum rpcalc_quantity
    "RPCALC_AIR_KERMA": 0,
    "RPCALC_AMBIENT_DOSE_EQUIVALENT": 1,
    "RPCALC_EFFECTIVE_DOSE_AP": 2,
    "RPCALC_EFFECTIVE_DOSE_ISO": 3,
    "RPCALC_EXPOSURE": 4,
    "RPCALC_TISSUE_KERMA": 5,
    # enum rpcalc_beam
    "RPCALC_BEAM_BROAD": 0,
    "RPCALC_BEAM_NARROW": 1,
    # enum rpcalc_buildup_rule
    "RPCALC_BUILDUP_LARGEST": 0,
    "RPCALC_BUILDUP_LAST": 1,
    "RPCALC_BUILDUP_BRODER": 2,
    # enum rpcalc_progeny_choice
    "RPCALC_PROGENY_EQUILIBRIUM": 0,
    "RPCALC_PROGENY_NONE": 1,
    # enum rpcalc_body_shape
    "RPCALC_BODY_POINT": 0,
    "RPCALC_BODY_LINE": 1,
    "RPCALC_BODY_DISK": 2,
    "RPCALC_BODY_RECTANGLE": 3,
    "RPCALC_BODY_SPHERE": 4,
    "RPCALC_BODY_CYLINDER": 5,
    "RPCALC_BODY_BOX": 6,
    "RPCALC_BODY_SLAB": 7,
    # enum rpcalc_activity_unit
    "RPCALC_ACTIVITY_TOTAL": 0,
    "RPCALC_ACTIVITY_PER_CM": 1,
    "RPCALC_ACTIVITY_PER_CM2": 2,
    "RPCALC_ACTIVITY_PER_CM3": 3,
    "RPCALC_ACTIVITY_PER_GRAM": 4,
    # enum rpcalc_intake_route
    "RPCALC_INTAKE_INHALATION": 0,
    "RPCALC_INTAKE_INGESTION": 1,
    # enum rpcalc_intake_group
    "RPCALC_GROUP_WORKER": 0,
    "RPCALC_GROUP_3MO": 1,
    "RPCALC_GROUP_1Y": 2,
    "RPCALC_GROUP_5Y": 3,
    "RPCALC_GROUP_10Y": 4,
    "RPCALC_GROUP_15Y": 5,
    "RPCALC_GROUP_ADULT": 6,
    # enum rpcalc_intake_type
    "RPCALC_INTAKE_TYPE_NONE": -1,
    "RPCALC_INTAKE_TYPE_F": 0,
    "RPCALC_INTAKE_TYPE_M": 1,
    "RPCALC_INTAKE_TYPE_S": 2,
    "RPCALC_INTAKE_GAS_HTO": 3,
    "RPCALC_INTAKE_GAS_OBT": 4,
    "RPCALC_INTAKE_GAS_HT": 5,
    "RPCALC_INTAKE_GAS_CH3T": 6,
    "RPCALC_INTAKE_GAS_CO2": 7,
    "RPCALC_INTAKE_GAS_CO": 8,
    "RPCALC_INTAKE_GAS_CH4": 9,
    "RPCALC_INTAKE_GAS_ORG_VAPOUR": 10,
    "RPCALC_INTAKE_GAS_SO2": 11,
    "RPCALC_INTAKE_GAS_CS2": 12,
    "RPCALC_INTAKE_GAS_CARBONYL": 13,
    "RPCALC_INTAKE_GAS_TETROXIDE": 14,
    "RPCALC_INTAKE_GAS_VAPOUR": 15,
    "RPCALC_INTAKE_GAS_I2": 16,
    "RPCALC_INTAKE_GAS_CH3I": 17,
    # enum rpcalc_intake_table
    "RPCALC_TABLE_WORKER_INHALATION": 0,
    "RPCALC_TABLE_WORKER_INGESTION": 1,
    "RPCALC_TABLE_PUBLIC_INHALATION": 2,
    "RPCALC_TABLE_PUBLIC_GAS": 3,
    "RPCALC_TABLE_PUBLIC_INGESTION": 4,
    # enum rpcalc_intake_outcome
    "RPCALC_INTAKE_COUNTED": 0,
    "RPCALC_INTAKE_IN_PARENT": 1,
    "RPCALC_INTAKE_NO_COEFFICIENT": 2,
    # enum rpcalc_mode_style
    "RPCALC_MODE_SYMBOL": 0,
    "RPCALC_MODE_ASCII": 1,
    "RPCALC_MODE_WORDS": 2,
    # enum rpcalc_value_kind
    "RPCALC_VALUE_NUMBER": 1,
    "RPCALC_VALUE_FRACTION": 2,
    "RPCALC_VALUE_ATOMS": 4,
    "RPCALC_VALUE_MASS": 8,
    "RPCALC_VALUE_ACTIVITY": 16,
    "RPCALC_VALUE_TIME": 32,
    "RPCALC_VALUE_DATE": 64,
    "RPCALC_VALUE_LENGTH": 128,
    "RPCALC_VALUE_DENSITY": 256,
    "RPCALC_VALUE_SV_RATE": 512,
    "RPCALC_VALUE_GY_RATE": 1024,
    "RPCALC_VALUE_R_RATE": 2048,
    "RPCALC_VALUE_ENERGY": 4096,
    "RPCALC_VALUE_DOSE": 8192,
    "RPCALC_VALUE_PER_MASS": 16384,
    "RPCALC_VALUE_PER_VOLUME": 32768,
    "RPCALC_VALUE_PER_LENGTH": 65536,
    "RPCALC_VALUE_PER_AREA": 131072,
    "RPCALC_VALUE_DOSE_RATE": 512 | 1024 | 2048,
    # enum rpcalc_threshold_kind
    "RPCALC_THRESHOLD_ACTIVITY": 0,
    "RPCALC_THRESHOLD_MASS": 1,
    "RPCALC_THRESHOLD_DOSE_RATE": 2,
    "RPCALC_THRESHOLD_INGESTION_DOSE": 3,
    # enum rpcalc_below_flags
    "RPCALC_BELOW_RELATIVE": 1,
    # enum rpcalc_below_outcome
    "RPCALC_BELOW_FROM_START": 0,
    "RPCALC_BELOW_FOUND": 1,
    "RPCALC_BELOW_NOT_REACHED": 2,
}
globals().update(ENUMS)


# ---- structs -------------------------------------------------------------------

class CNuclide(ctypes.Structure):
    """rpcalc_nuclide"""
    _fields_ = [("z", c_int32), ("a", c_int32), ("state", c_int32)]


class CNuclideData(ctypes.Structure):
    """rpcalc_nuclide_data"""
    _fields_ = [("half_life_s", c_double), ("decay_constant_per_s", c_double),
                ("atomic_mass_u", c_double), ("ingestion_sv_per_bq", c_double),
                ("branch_count", c_int32), ("reserved", c_int32)]


class CBranch(ctypes.Structure):
    """rpcalc_branch"""
    _fields_ = [("daughter", CNuclide), ("daughter_kind", c_int32), ("mode", c_int32),
                ("reserved", c_int32), ("fraction", c_double)]


class CAmount(ctypes.Structure):
    """rpcalc_amount"""
    _fields_ = [("nuclide", CNuclide), ("unit", c_int32), ("value", c_double)]


class CMember(ctypes.Structure):
    """rpcalc_member"""
    _fields_ = [("nuclide", CNuclide), ("kind", c_int32)]


class CQuantities(ctypes.Structure):
    """rpcalc_quantities"""
    _fields_ = [("atoms", c_double), ("grams", c_double), ("becquerels", c_double),
                ("rate_per_h", c_double), ("ingestion_sv", c_double)]


class CPhotonLine(ctypes.Structure):
    """rpcalc_photon_line"""
    _fields_ = [("energy_ev", c_double), ("per_decay", c_double), ("photons_per_s", c_double)]


class CNuclideLine(ctypes.Structure):
    """rpcalc_nuclide_line"""
    _fields_ = [("energy_ev", c_double), ("per_decay", c_double), ("line_flag", c_int32),
                ("reserved", c_int32)]


class CMaterialPart(ctypes.Structure):
    """rpcalc_material_part"""
    _fields_ = [("row", c_int32), ("reserved", c_int32), ("mass_fraction", c_double)]


class CMaterial(ctypes.Structure):
    """rpcalc_material"""
    _fields_ = [("id", c_int32), ("buildup_medium", c_int32),
                ("default_density_g_cm3", c_double), ("key", c_char_p), ("name", c_char_p),
                ("symbol", c_char_p), ("part_count", c_int32), ("reserved", c_int32),
                ("parts", CMaterialPart * RPCALC_MAX_MATERIAL_PARTS)]


class CLayer(ctypes.Structure):
    """rpcalc_layer"""
    _fields_ = [("material", c_int32), ("buildup_medium", c_int32),
                ("density_g_cm3", c_double), ("thickness_cm", c_double),
                ("part_count", c_int32), ("reserved", c_int32),
                ("parts", CMaterialPart * RPCALC_MAX_MATERIAL_PARTS)]


class CBuildupTable(ctypes.Structure):
    """rpcalc_buildup_table"""
    _fields_ = [("energies_ev", _P(c_double)), ("depths_mfp", _P(c_double)),
                ("factors", _P(c_double)), ("energy_count", c_int32), ("depth_count", c_int32)]


class CDoseOptions(ctypes.Structure):
    """rpcalc_dose_options"""
    _fields_ = [("quantity", c_int32), ("beam", c_int32), ("buildup_medium", c_int32),
                ("progeny", c_int32), ("progeny_limit_s", c_double), ("cutoff_ev", c_double),
                ("air", c_int32), ("buildup_rule", c_int32),
                ("buildup_table", _P(CBuildupTable))]


class CSourceMember(ctypes.Structure):
    """rpcalc_source_member"""
    _fields_ = [("nuclide", CNuclide), ("reserved", c_int32), ("activity_ratio", c_double)]


class CIntakeRequest(ctypes.Structure):
    """rpcalc_intake_request"""
    _fields_ = [("route", c_int32), ("group", c_int32), ("type", c_int32),
                ("reserved", c_int32), ("amad_um", c_double), ("form", c_char_p)]


class CIntakeCoefficient(ctypes.Structure):
    """rpcalc_intake_coefficient"""
    _fields_ = [("sv_per_bq", c_double), ("amad_um", c_double), ("f1", c_double),
                ("f1_infant", c_double), ("table", c_int32), ("type", c_int32),
                ("commitment_years", c_int32), ("flagged", c_int32), ("icrp_name", c_char_p),
                ("chemical_form", c_char_p), ("qa", c_char_p)]


class CIntakeOption(ctypes.Structure):
    """rpcalc_intake_option"""
    _fields_ = [("table", c_int32), ("type", c_int32), ("flagged", c_int32),
                ("open_cells", c_uint32), ("f1", c_double), ("f1_infant", c_double),
                ("sv_per_bq", c_double * 6), ("icrp_name", c_char_p),
                ("chemical_form", c_char_p), ("qa", c_char_p)]


class CIntakeItem(ctypes.Structure):
    """rpcalc_intake_item"""
    _fields_ = [("nuclide", CNuclide), ("reserved", c_int32), ("intake_bq", c_double),
                ("request", CIntakeRequest)]


class CIntakeResult(ctypes.Structure):
    """rpcalc_intake_result"""
    _fields_ = [("status", c_int32), ("reserved", c_int32), ("committed_sv", c_double),
                ("ali_bq", c_double), ("fraction", c_double),
                ("coefficient", CIntakeCoefficient)]


class CIntakeMember(ctypes.Structure):
    """rpcalc_intake_member"""
    _fields_ = [("nuclide", CNuclide), ("parent", c_int32), ("outcome", c_int32),
                ("status", c_int32), ("becquerels", c_double), ("committed_sv", c_double),
                ("coefficient", CIntakeCoefficient)]


class CValue(ctypes.Structure):
    """rpcalc_value"""
    _fields_ = [("kind", c_int32), ("reserved", c_int32), ("value", c_double),
                ("unit", c_char_p)]


class CUnitEntry(ctypes.Structure):
    """rpcalc_unit_entry"""
    _fields_ = [("name", c_char_p), ("symbol", c_char_p), ("kind", c_uint32),
                ("display", c_int32), ("factor", c_double)]


class CBelowResult(ctypes.Structure):
    """rpcalc_below_result"""
    _fields_ = [("outcome", c_int32), ("reserved", c_int32), ("time_s", c_double),
                ("value", c_double), ("initial_value", c_double), ("threshold", c_double),
                ("peak_time_s", c_double), ("peak_value", c_double), ("keeper", CMember),
                ("keeper_value", c_double), ("steps", c_int32), ("reserved2", c_int32)]


class CBody(ctypes.Structure):
    """rpcalc_body"""
    _fields_ = [("shape", c_int32), ("axis", c_int32), ("a", c_double * 3), ("b", c_double * 3),
                ("radius_cm", c_double), ("inner_radius_cm", c_double), ("length_cm", c_double),
                ("material", c_int32), ("buildup_medium", c_int32),
                ("density_g_cm3", c_double), ("part_count", c_int32), ("reserved", c_int32),
                ("parts", CMaterialPart * RPCALC_MAX_MATERIAL_PARTS)]


class CScene(ctypes.Structure):
    """rpcalc_scene"""
    _fields_ = [("source", CBody), ("activity", c_double), ("activity_unit", c_int32),
                ("reserved", c_int32), ("shields", ctypes.POINTER(CBody)),
                ("shield_count", c_size_t)]


class CDosePoint(ctypes.Structure):
    """rpcalc_dose_point"""
    _fields_ = [("position_cm", c_double * 3)]


class CSceneOptions(ctypes.Structure):
    """rpcalc_scene_options"""
    _fields_ = [("dose", CDoseOptions), ("tolerance", c_double),
                ("max_evaluations", ctypes.c_int64)]


class CSceneDose(ctypes.Structure):
    """rpcalc_scene_dose"""
    _fields_ = [("rate_per_h", c_double * 6), ("uncollided_per_h", c_double * 6),
                ("buildup_per_h", c_double * 6), ("error_per_h", c_double * 6),
                ("evaluations", ctypes.c_int64), ("converged", c_int32), ("notes", c_uint32)]


class CSceneLine(ctypes.Structure):
    """rpcalc_scene_line"""
    _fields_ = [("energy_ev", c_double), ("per_decay", c_double), ("rate_per_h", c_double)]


class CSceneProblem(ctypes.Structure):
    """rpcalc_scene_problem"""
    _fields_ = [("first", c_int32), ("second", c_int32)]


# The C struct each class declares, for the layout test.
STRUCTS = {cls.__doc__: cls for cls in (
    CNuclide, CNuclideData, CBranch, CAmount, CMember, CQuantities, CPhotonLine, CNuclideLine,
    CMaterialPart, CMaterial, CLayer, CBuildupTable, CDoseOptions, CSourceMember, CIntakeRequest,
    CIntakeCoefficient, CIntakeOption, CIntakeItem, CIntakeResult, CIntakeMember, CValue,
    CUnitEntry, CBelowResult, CBody, CScene, CDosePoint, CSceneOptions, CSceneDose, CSceneLine,
    CSceneProblem)}

# ---- functions: name -> (result type, argument types) ------------------------------

_status = ctypes.c_int
SIGNATURES = {
    "rpcalc_strerror": (c_char_p, (ctypes.c_int,)),
    "rpcalc_api_version": (c_int32, ()),
    "rpcalc_version": (c_char_p, ()),
    "rpcalc_data_source": (c_char_p, (c_int32,)),
    "rpcalc_data_sources": (c_char_p, ()),
    "rpcalc_nuclide_parse": (_status, (c_char_p, _P(CNuclide))),
    "rpcalc_nuclide_name": (_status, (CNuclide, c_char_p, c_size_t, _P(c_size_t))),
    "rpcalc_nuclide_info": (_status, (CNuclide, _P(CNuclideData))),
    "rpcalc_nuclide_branches": (_status, (CNuclide, _P(CBranch), c_size_t, _P(c_size_t))),
    "rpcalc_convert_amount": (_status, (CNuclide, c_double, c_int32, c_int32, _P(c_double))),
    "rpcalc_workspace_size": (c_size_t, ()),
    "rpcalc_decay": (_status, (_P(CAmount), c_size_t, _P(c_double), c_size_t, c_double,
                               ctypes.c_void_p, c_size_t, _P(CMember), c_size_t, _P(c_size_t),
                               _P(CQuantities), c_size_t)),
    "rpcalc_spectrum": (_status, (_P(CAmount), c_size_t, c_double, c_double, c_int32,
                                  ctypes.c_void_p, c_size_t, _P(CPhotonLine), c_size_t,
                                  _P(c_size_t), _P(c_double))),
    "rpcalc_nuclide_lines": (_status, (CNuclide, c_int32, c_double, _P(CNuclideLine), c_size_t,
                                       _P(c_size_t))),
    "rpcalc_material_find": (_status, (c_char_p, _P(CMaterial))),
    "rpcalc_material_get": (_status, (c_int32, _P(CMaterial))),
    "rpcalc_material_ids": (_status, (_P(c_int32), c_size_t, _P(c_size_t))),
    "rpcalc_buildup_medium_count": (c_int32, ()),
    "rpcalc_buildup_medium_name": (c_char_p, (c_int32,)),
    "rpcalc_buildup_medium_find": (_status, (c_char_p, _P(c_int32))),
    "rpcalc_buildup_factor": (_status, (c_int32, c_double, c_double, _P(c_double),
                                        _P(c_uint32))),
    "rpcalc_dose_options_default": (None, (_P(CDoseOptions),)),
    "rpcalc_progeny": (_status, (CNuclide, c_double, _P(CSourceMember), c_size_t,
                                 _P(c_size_t))),
    "rpcalc_dose_rate": (_status, (CNuclide, c_double, _P(c_double), c_size_t, _P(CLayer),
                                   c_size_t, _P(CDoseOptions), _P(c_double), c_size_t,
                                   _P(c_uint32))),
    "rpcalc_dose_rate_lines": (_status, (_P(CPhotonLine), c_size_t, c_double, _P(c_double),
                                         c_size_t, _P(CLayer), c_size_t, _P(CDoseOptions),
                                         _P(c_double), c_size_t, _P(c_uint32))),
    "rpcalc_dose_thickness": (_status, (CNuclide, c_double, c_double, _P(CLayer), c_size_t,
                                        c_size_t, c_double, _P(CDoseOptions), _P(c_double),
                                        _P(c_double), _P(c_uint32))),
    "rpcalc_dose_thickness_lines": (_status, (_P(CPhotonLine), c_size_t, c_double, c_double,
                                              _P(CLayer), c_size_t, c_size_t, c_double,
                                              _P(CDoseOptions), _P(c_double), _P(c_double),
                                              _P(c_uint32))),
    "rpcalc_scene_options_default": (None, (_P(CSceneOptions),)),
    "rpcalc_scene_workspace_size": (_status, (CNuclide, _P(CSceneOptions), _P(c_size_t))),
    "rpcalc_scene_workspace_size_lines": (_status, (c_size_t, _P(CSceneOptions),
                                                    _P(c_size_t))),
    "rpcalc_scene_dose_rate": (_status, (CNuclide, _P(CScene), _P(CDosePoint), c_size_t,
                                         _P(CSceneOptions), ctypes.c_void_p, c_size_t,
                                         _P(CSceneDose), c_size_t, _P(CSceneLine), c_size_t,
                                         _P(c_size_t), _P(CSceneProblem))),
    "rpcalc_scene_dose_rate_lines": (_status, (_P(CPhotonLine), c_size_t, _P(CScene),
                                               _P(CDosePoint), c_size_t, _P(CSceneOptions),
                                               ctypes.c_void_p, c_size_t, _P(CSceneDose),
                                               c_size_t, _P(CSceneLine), c_size_t,
                                               _P(c_size_t), _P(CSceneProblem))),
    "rpcalc_intake_type_name": (c_char_p, (c_int32,)),
    "rpcalc_intake_type_find": (_status, (c_char_p, _P(c_int32))),
    "rpcalc_intake_group_name": (c_char_p, (c_int32,)),
    "rpcalc_intake_group_find": (_status, (c_char_p, _P(c_int32))),
    "rpcalc_intake_coefficient_find": (_status, (CNuclide, _P(CIntakeRequest),
                                                 _P(CIntakeCoefficient))),
    "rpcalc_intake_options": (_status, (CNuclide, c_int32, c_int32, _P(CIntakeOption), c_size_t,
                                        _P(c_size_t))),
    "rpcalc_intake_ali": (_status, (CNuclide, _P(CIntakeRequest), c_double, _P(c_double),
                                    _P(c_double))),
    "rpcalc_intake_dose": (_status, (_P(CIntakeItem), c_size_t, c_double, _P(CIntakeResult),
                                     c_size_t, _P(c_double), _P(c_double))),
    "rpcalc_intake_inventory": (_status, (_P(CAmount), _P(CIntakeRequest), c_size_t, c_double,
                                          _P(CIntakeRequest), c_double, ctypes.c_void_p,
                                          c_size_t, _P(CIntakeMember), c_size_t, _P(c_size_t),
                                          _P(c_double), _P(c_double))),
    "rpcalc_element_symbol": (c_char_p, (c_int32,)),
    "rpcalc_element_name": (c_char_p, (c_int32,)),
    "rpcalc_element_find": (_status, (c_char_p, _P(c_int32))),
    "rpcalc_material_alias": (c_char_p, (c_int32, c_int32)),
    "rpcalc_decay_mode_name": (c_char_p, (c_int32, c_int32)),
    "rpcalc_note_text": (c_char_p, (c_uint32,)),
    "rpcalc_quantity_key": (c_char_p, (c_int32,)),
    "rpcalc_quantity_name": (c_char_p, (c_int32,)),
    "rpcalc_quantity_label": (c_char_p, (c_int32,)),
    "rpcalc_quantity_unit": (c_char_p, (c_int32,)),
    "rpcalc_quantity_find": (_status, (c_char_p, _P(c_int32))),
    "rpcalc_parse_value": (_status, (c_char_p, c_uint32, _P(CValue))),
    "rpcalc_units": (_P(CUnitEntry), (_P(c_size_t),)),
    "rpcalc_quantity_rate_kind": (c_uint32, (c_int32,)),
    "rpcalc_time_below": (_status, (_P(CAmount), c_size_t, c_int32, c_double, c_int32,
                                    _P(CDoseOptions), ctypes.c_void_p, c_size_t,
                                    _P(CBelowResult))),
}
