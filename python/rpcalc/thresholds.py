"""When a decaying mixture stays below a threshold: the library's search
(rpcalc_time_below), with the threshold read by the library
(rpcalc_parse_value) as the command-line tool reads it."""
import ctypes
from dataclasses import dataclass
from typing import Optional

from . import capi, vocabulary
from .nuclides import Nuclide
from .quoting import quoted

_OUTCOMES = {capi.RPCALC_BELOW_FROM_START: "from_start", capi.RPCALC_BELOW_FOUND: "found",
             capi.RPCALC_BELOW_NOT_REACHED: "not_reached"}
# What a fraction of the initial total refers to.
_OUTPUTS = {"activity": capi.RPCALC_THRESHOLD_ACTIVITY, "mass": capi.RPCALC_THRESHOLD_MASS,
            "dose_rate": capi.RPCALC_THRESHOLD_DOSE_RATE,
            "ingestion_dose": capi.RPCALC_THRESHOLD_INGESTION_DOSE}
_BY_KIND = {capi.RPCALC_VALUE_ACTIVITY: capi.RPCALC_THRESHOLD_ACTIVITY,
            capi.RPCALC_VALUE_MASS: capi.RPCALC_THRESHOLD_MASS}


@dataclass(frozen=True)
class BelowThreshold:
    """The answer of Inventory.time_below; values in the threshold's unit
    (Bq, g, the quantity's unit per hour, Sv), times in s."""

    outcome: str           # 'from_start', 'found' or 'not_reached'
    time_s: float          # found: the earliest time from which the total stays below
    value: float           # the total then
    initial_value: float   # the total at time 0
    threshold: float       # the threshold compared (a fraction times the initial total)
    peak_time_s: float     # the time of the largest total on the search's grid
    peak_value: float
    last_above: Optional[Nuclide]  # the member that keeps the total above it last
    last_above_value: float
    steps: int             # bisection steps taken


def time_below(functions, initial, count, threshold, *, quantity, cutoff_ev, output, subject):
    if not isinstance(threshold, str):
        raise TypeError(f"a threshold is a text like '1 MBq' or '1%', not {quoted(threshold)}")
    quantity_value = vocabulary.find_quantity(quantity) if isinstance(quantity, str) else None
    if quantity_value is None:
        raise ValueError(f"quantity is one of {', '.join(vocabulary.QUANTITIES)}, not "
                         f"{quoted(quantity)}")
    if output not in _OUTPUTS:
        raise ValueError(f"output is one of {', '.join(_OUTPUTS)}, not {quoted(output)}")
    rate_kind = functions.rpcalc_quantity_rate_kind(quantity_value)
    kinds = (capi.RPCALC_VALUE_ACTIVITY | capi.RPCALC_VALUE_MASS | rate_kind
             | capi.RPCALC_VALUE_FRACTION | capi.RPCALC_VALUE_NUMBER)
    status, kind, value, _ = vocabulary.parse_value(threshold, kinds)
    if status != capi.RPCALC_OK:
        raise ValueError(f"threshold {quoted(threshold)}: {vocabulary.strerror(status)}")
    flags = 0
    if kind in (capi.RPCALC_VALUE_FRACTION, capi.RPCALC_VALUE_NUMBER):
        flags, threshold_kind = capi.RPCALC_BELOW_RELATIVE, _OUTPUTS[output]
    else:
        threshold_kind = _BY_KIND.get(kind, capi.RPCALC_THRESHOLD_DOSE_RATE)
    options = capi.CDoseOptions()
    functions.rpcalc_dose_options_default(ctypes.byref(options))
    options.quantity = quantity_value
    if cutoff_ev is not None:
        options.cutoff_ev = float(cutoff_ev)
    result = capi.CBelowResult()
    workspace = functions.workspace()
    status = functions.rpcalc_time_below(initial, count, threshold_kind, value, flags,
                                         ctypes.byref(options), workspace, len(workspace),
                                         ctypes.byref(result))
    functions.check("rpcalc_time_below", status, subject)
    keeper = None
    if result.keeper_value > 0 and result.keeper.kind == capi.RPCALC_MEMBER_NUCLIDE:
        keeper = Nuclide(result.keeper.nuclide.z, result.keeper.nuclide.a,
                         result.keeper.nuclide.state)
    return BelowThreshold(_OUTCOMES[result.outcome], result.time_s, result.value,
                          result.initial_value, result.threshold, result.peak_time_s,
                          result.peak_value, keeper, result.keeper_value, result.steps)
