// Declarations of the 33 rpcalc exports for C# hosts (.NET on Windows with
// rpcalc.dll, Mono on Linux with librpcalc.so). Arrays are passed as C#
// arrays: they are blittable, so the marshaller pins them and the library
// writes straight into them. Lists are 1-based (element 0 unused); the DECAY
// result is 1001 x 301 doubles, element [w][j] at w * 301 + j; the
// LOAD_BUILDUPT matrix has 501 doubles per row.
using System.Runtime.InteropServices;

public static class Rpcalc
{
    const string Dll = "rpcalc.dll";

    // Frame
    [DllImport(Dll)] public static extern int GETVERSION();
    [DllImport(Dll)] public static extern int SETENERGYMIN(int floorEv);
    [DllImport(Dll)] public static extern int GETENERGYMIN();

    // Nuclide properties
    [DllImport(Dll)] public static extern double HALFLIFE(int z, int a, int state);
    [DllImport(Dll)] public static extern double GETBEQ(int z, int a, int state, double massG);
    [DllImport(Dll)] public static extern double GETMASS(int z, int a, int state, double activityBq);
    [DllImport(Dll)] public static extern double GETTOXIC(int z, int a, int state, double massG);
    [DllImport(Dll)] public static extern int GETDECAYMODE(
        [Out] int[] codes, [Out] double[] percents, int z, int a, int state);
    [DllImport(Dll)] public static extern double GETDECAYENG(int z, int a, int state, int selector);

    // Decay of an inventory
    [DllImport(Dll)] public static extern int DECAY(
        [Out] double[] result, int z, int a, int state, double amountG, double tMinS,
        double tMaxS, int points, int mode);
    [DllImport(Dll)] public static extern int RESETMEM();

    // Photon lines
    [DllImport(Dll)] public static extern int GETGAMMA(
        [Out] double[] energies, [Out] double[] intensities, int z, int a, int state);
    [DllImport(Dll)] public static extern int GETXRAYS(
        [Out] double[] energies, [Out] double[] intensities, int z, int a, int state);
    [DllImport(Dll)] public static extern int GETPHOTONS(
        [Out] double[] energies, [Out] double[] intensities, int z, int a, int state);

    // List utilities (also MathFuncs::MyMathFuncs members in C++)
    [DllImport(Dll)] public static extern int GETIDXTAB(double[] values, [Out] int[] index, int n);
    [DllImport(Dll)] public static extern int LISTCONSOL(
        double[] values, [Out] int[] heads, [Out] int[] distances, int n);

    // Absorption, element and material coefficients
    [DllImport(Dll)] public static extern double GETABSORB(double energyEv);
    [DllImport(Dll)] public static extern double GETEXPOSURE(double energyEv);
    [DllImport(Dll)] public static extern double GETELEM_ATTEN(int row, double energyEv);
    [DllImport(Dll)] public static extern double GETELEM_ATTEN_ENG(int row, double energyEv);
    [DllImport(Dll)] public static extern double GETMAT_ATTEN(
        int[] rows, double[] energies, double[] weights);
    [DllImport(Dll)] public static extern double GETMAT_ATTEN_ENG(
        int[] rows, double[] energies, double[] weights);

    // Shield
    [DllImport(Dll)] public static extern int LOAD_SHIELD(double[] a, double[] b);
    [DllImport(Dll)] public static extern double GETATTEN(int z, int a, int state);
    [DllImport(Dll)] public static extern double PHOTONATTEN(double energyEv);
    [DllImport(Dll)] public static extern double PHOTONENGABS(double energyEv);
    [DllImport(Dll)] public static extern double GETMFP(double energyEv);

    // Buildup
    [DllImport(Dll)] public static extern int LOAD_BUILDUPT(
        double[] matrix, int depthCount, int energyCount);
    [DllImport(Dll)] public static extern double GETBUILDUP(double energy, double depthMfp);
    [DllImport(Dll)] public static extern int LOAD_TAYLORS(
        double[] first, double[] second, double[] third, double[] fourth);

    // Dose estimates
    [DllImport(Dll)] public static extern double GETDOSE(int z, int a, int state);
    [DllImport(Dll)] public static extern double GETSV(int z, int a, int state, double activityBq);
    [DllImport(Dll)] public static extern double GETMCNPWT(int z, int a, int state);
}
