"""The ingredients of the point kernel, asked of the built library through
its stateless interface: the attenuation coefficient of a material at an
energy (from the transmission of a slab), the buildup factor of a medium on a
fine depth grid, and the quantity per photon fluence (from an unshielded
point source). The geometry and the integration that use them are this
folder's own."""
import ctypes
import math

import numpy as np

PI = math.pi


class Material(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("mass_fraction", ctypes.c_double)]


class MaterialInfo(ctypes.Structure):
    _fields_ = [("id", ctypes.c_int32), ("buildup_medium", ctypes.c_int32),
                ("default_density_g_cm3", ctypes.c_double), ("key", ctypes.c_char_p),
                ("name", ctypes.c_char_p), ("symbol", ctypes.c_char_p),
                ("part_count", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("parts", Material * 16)]


class Layer(ctypes.Structure):
    _fields_ = [("material", ctypes.c_int32), ("buildup_medium", ctypes.c_int32),
                ("density_g_cm3", ctypes.c_double), ("thickness_cm", ctypes.c_double),
                ("part_count", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("parts", Material * 16)]


class DoseOptions(ctypes.Structure):
    _fields_ = [("quantity", ctypes.c_int32), ("beam", ctypes.c_int32),
                ("buildup_medium", ctypes.c_int32), ("progeny", ctypes.c_int32),
                ("progeny_limit_s", ctypes.c_double), ("cutoff_ev", ctypes.c_double),
                ("air", ctypes.c_int32), ("buildup_rule", ctypes.c_int32),
                ("buildup_table", ctypes.c_void_p)]


class PhotonLine(ctypes.Structure):
    _fields_ = [("energy_ev", ctypes.c_double), ("per_decay", ctypes.c_double),
                ("photons_per_s", ctypes.c_double)]


class Kernel:
    def __init__(self, library_path):
        self.lib = ctypes.CDLL(library_path)
        self.lib.rpcalc_buildup_factor.argtypes = [
            ctypes.c_int32, ctypes.c_double, ctypes.c_double, ctypes.POINTER(ctypes.c_double),
            ctypes.c_void_p]
        self._tables = {}
        p, sz, d, v = ctypes.POINTER, ctypes.c_size_t, ctypes.c_double, ctypes.c_void_p
        self.lib.rpcalc_dose_rate_lines.argtypes = [v, sz, d, p(d), sz, v, sz, v, p(d), sz, v]
        self.lib.rpcalc_scene_workspace_size_lines.argtypes = [sz, v, p(sz)]
        self.lib.rpcalc_scene_dose_rate_lines.argtypes = [v, sz, v, v, sz, v, v, sz, v, sz, v,
                                                          sz, v, v]

    def material(self, name):
        info = MaterialInfo()
        status = self.lib.rpcalc_material_find(name.encode(), ctypes.byref(info))
        assert status == 0, name
        return info

    def medium(self, name):
        index = ctypes.c_int32()
        assert self.lib.rpcalc_buildup_medium_find(name.encode(), ctypes.byref(index)) == 0
        return index.value

    def options(self, quantity=1, beam=0, medium=-1):
        o = DoseOptions()
        self.lib.rpcalc_dose_options_default(ctypes.byref(o))
        o.quantity, o.beam, o.buildup_medium, o.air = quantity, beam, medium, 0
        return o

    def _rate(self, energy_ev, layers, options):
        line = PhotonLine(energy_ev, 1.0, 0.0)
        distance = ctypes.c_double(1.0)
        rate = ctypes.c_double()
        array = (Layer * max(1, len(layers)))(*layers)
        status = self.lib.rpcalc_dose_rate_lines(
            ctypes.byref(line), 1, ctypes.c_double(1.0), ctypes.byref(distance), 1, array,
            len(layers), ctypes.byref(options), ctypes.byref(rate), 1, None)
        assert status == 0, status
        return rate.value

    def per_fluence(self, energy_ev, quantity=1):
        """The quantity per photon per cm^2 (per hour of a rate: times 3600)."""
        rate = self._rate(energy_ev, [], self.options(quantity))
        return rate * 4 * PI * 100.0 ** 2 / 3600.0

    def buildup(self, medium, energy_ev, depth):
        b = ctypes.c_double()
        assert self.lib.rpcalc_buildup_factor(medium, energy_ev, depth, ctypes.byref(b),
                                              None) == 0
        return b.value

    def mu(self, name, energy_ev, density=-1.0, beam=0, medium=None):
        """mu (1/cm): narrow beam from exp(-mu t) of a 1 cm slab; broad beam
        (the mean free path of the buildup factors) by solving
        B(mu t) exp(-mu t) = T for mu with the chosen medium's B."""
        info = self.material(name)
        layer = Layer(info.id, -1, density, 1.0, 0, 0)
        options = self.options(beam=beam, medium=self.medium("water") if medium is None
                               else medium)
        bare = self._rate(energy_ev, [], options)
        transmission = self._rate(energy_ev, [layer], options) / bare
        if beam == 1:
            return -math.log(transmission)
        lo, hi = 0.0, 60.0
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            value = math.log(self.buildup(options.buildup_medium, energy_ev, mid)) - mid
            if value > math.log(transmission):
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)

    def buildup_table(self, medium, energy_ev, max_depth):
        """ln B on a grid of 1/200 mfp up to max_depth, for np.interp."""
        key = (medium, energy_ev)
        if key not in self._tables or self._tables[key][0][-1] < max_depth:
            depths = np.arange(0.0, max_depth + 0.01, 0.005)
            values = np.array([math.log(self.buildup(medium, energy_ev, d)) for d in depths])
            self._tables[key] = (depths, values)
        return self._tables[key]

    def ln_buildup(self, medium, energy_ev, depths):
        grid, values = self.buildup_table(medium, energy_ev, float(np.max(depths)) + 0.01)
        return np.interp(depths, grid, values)
