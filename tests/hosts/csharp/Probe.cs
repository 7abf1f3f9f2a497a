// The host probe in C#: the same calls in the same order as
// tests/hosts/probe/host_probe.c, through the declarations of Rpcalc.cs,
// printing the same lines ("i name value", "d name value"), so that its
// output can be compared with the C probe's. Exit status 0 when its own
// checks held.
using System;
using System.Globalization;
using System.Threading;

public static class Probe
{
    const int DecayColumns = 301;
    const int BuildupRow = 501;
    static readonly double[] DecayResult = new double[1001 * DecayColumns];
    static readonly double[] Energies = new double[1000];
    static readonly double[] Intensities = new double[1000];
    static int failures;

    delegate int LinesFn(double[] energies, double[] intensities, int z, int a, int state);

    static void Int(string name, int value)
    {
        Console.Write("i " + name + " " + value.ToString(CultureInfo.InvariantCulture) + "\n");
    }

    static void Double(string name, double value)
    {
        Console.Write("d " + name + " " + value.ToString("R", CultureInfo.InvariantCulture) + "\n");
    }

    static void Check(bool condition, string what)
    {
        if (!condition)
        {
            Console.Write("failed " + what + "\n");
            ++failures;
        }
    }

    static void Lines(string name, LinesFn lines, int z, int a, int state)
    {
        Energies[0] = -1.0;
        Intensities[0] = -1.0;
        int count = lines(Energies, Intensities, z, a, state);
        Int(name, count);
        for (int i = 1; i <= count && i < 1000; ++i)
        {
            Double(name + ".energy[" + i + "]", Energies[i]);
            Double(name + ".intensity[" + i + "]", Intensities[i]);
        }
        Check(Energies[0] == -1.0 && Intensities[0] == -1.0, "line lists leave element 0 alone");
    }

    static void Frame()
    {
        Int("GETVERSION", Rpcalc.GETVERSION());
        Check(Rpcalc.GETVERSION() == 101, "GETVERSION is 101");
        Int("GETENERGYMIN.fresh", Rpcalc.GETENERGYMIN());
        Int("SETENERGYMIN(-5)", Rpcalc.SETENERGYMIN(-5));
        Int("GETENERGYMIN.after_negative", Rpcalc.GETENERGYMIN());
    }

    static void Nuclides()
    {
        Double("HALFLIFE(Co-60)", Rpcalc.HALFLIFE(27, 60, 0));
        Double("HALFLIFE(Tc-99m)", Rpcalc.HALFLIFE(43, 99, 1));
        Double("HALFLIFE(Z=0,A=1)", Rpcalc.HALFLIFE(0, 1, 0));
        Check(Rpcalc.HALFLIFE(0, 1, 0) == -2.0, "HALFLIFE of an out-of-range key is -2");
        Double("GETBEQ(Co-60,1ug)", Rpcalc.GETBEQ(27, 60, 0, 1e-6));
        Double("GETMASS(Co-60,1Ci)", Rpcalc.GETMASS(27, 60, 0, 3.7e10));
        Double("GETTOXIC(Cs-137,1ng)", Rpcalc.GETTOXIC(55, 137, 0, 1e-9));
        var codes = new int[8];
        var percents = new double[8];
        int modes = Rpcalc.GETDECAYMODE(codes, percents, 95, 242, 1);
        Int("GETDECAYMODE(Am-242m)", modes);
        for (int i = 1; i <= modes && i < 8; ++i)
        {
            Int("GETDECAYMODE.code[" + i + "]", codes[i]);
            Double("GETDECAYMODE.percent[" + i + "]", percents[i]);
        }
        for (int selector = 0; selector <= 3; ++selector)
        {
            Double("GETDECAYENG(Co-60," + selector + ")", Rpcalc.GETDECAYENG(27, 60, 0, selector));
        }
    }

    static void LineLists()
    {
        Lines("GETGAMMA(Co-60)", Rpcalc.GETGAMMA, 27, 60, 0);
        Lines("GETXRAYS(Tc-99m)", Rpcalc.GETXRAYS, 43, 99, 1);
        Lines("GETPHOTONS(Ba-137m)", Rpcalc.GETPHOTONS, 56, 137, 1);
        Lines("GETGAMMA(Z=0,A=60)", Rpcalc.GETGAMMA, 0, 60, 0);
        Int("SETENERGYMIN(1173200)", Rpcalc.SETENERGYMIN(1173200));
        Int("GETENERGYMIN.set", Rpcalc.GETENERGYMIN());
        Lines("GETGAMMA(Co-60,floor)", Rpcalc.GETGAMMA, 27, 60, 0);
        Rpcalc.SETENERGYMIN(0);

        double[] values = { 0.0, 3.0, 1.0, 2.0, 1.0, 5.0 };
        var index = new int[6];
        Int("GETIDXTAB", Rpcalc.GETIDXTAB(values, index, 5));
        for (int i = 1; i <= 5; ++i)
        {
            Int("GETIDXTAB.index[" + i + "]", index[i]);
        }
        double[] sorted = { 0.0, 1.0, 1.0, 2.0, 3.0, 3.0 };
        var heads = new int[6];
        var distances = new int[6];
        int groups = Rpcalc.LISTCONSOL(sorted, heads, distances, 5);
        Int("LISTCONSOL", groups);
        for (int i = 1; i <= groups && i <= 5; ++i)
        {
            Int("LISTCONSOL.head[" + i + "]", heads[i]);
        }
        for (int i = 2; i <= 5; ++i)
        {
            Int("LISTCONSOL.distance[" + i + "]", distances[i]);
        }
    }

    static void Coefficients()
    {
        Double("GETABSORB(662keV)", Rpcalc.GETABSORB(662000.0));
        Double("GETEXPOSURE(662keV)", Rpcalc.GETEXPOSURE(662000.0));
        Double("GETELEM_ATTEN(Pb,1MeV)", Rpcalc.GETELEM_ATTEN(82, 1e6));
        Double("GETELEM_ATTEN_ENG(Fe,1MeV)", Rpcalc.GETELEM_ATTEN_ENG(26, 1e6));
        Double("GETELEM_ATTEN(row 200)", Rpcalc.GETELEM_ATTEN(200, 1e6));
        Double("GETELEM_ATTEN(Pb,10eV)", Rpcalc.GETELEM_ATTEN(82, 10.0));
        Double("GETABSORB(0)", Rpcalc.GETABSORB(0.0));
        int[] rows = { 1, 8, 0 };
        double[] energies = { 1e6, 1e6, 0.0 };
        double[] weights = { 0.111894, 0.888106, 0.0 };
        Double("GETMAT_ATTEN(water,1MeV)", Rpcalc.GETMAT_ATTEN(rows, energies, weights));
        Double("GETMAT_ATTEN_ENG(water,1MeV)", Rpcalc.GETMAT_ATTEN_ENG(rows, energies, weights));
    }

    static void Shield()
    {
        Double("PHOTONATTEN(no shield)", Rpcalc.PHOTONATTEN(1e6));
        Double("PHOTONENGABS(no shield)", Rpcalc.PHOTONENGABS(1e6));
        Double("GETMFP(no shield)", Rpcalc.GETMFP(1e6));
        Double("GETATTEN(no shield)", Rpcalc.GETATTEN(27, 60, 0));
        Check(Rpcalc.PHOTONATTEN(1e6) == -11.0 && Rpcalc.GETATTEN(27, 60, 0) == -13.0,
              "a fresh library has no shield");
        double[] a = { 11.35, 82.0, 0.0 };
        double[] b = { 5.0, 1.0, 0.0 };
        Int("LOAD_SHIELD(5cm Pb)", Rpcalc.LOAD_SHIELD(a, b));
        Double("PHOTONATTEN(1MeV)", Rpcalc.PHOTONATTEN(1e6));
        Double("PHOTONENGABS(1MeV)", Rpcalc.PHOTONENGABS(1e6));
        Double("GETMFP(661.657keV)", Rpcalc.GETMFP(661657.0));
        Double("GETATTEN(Co-60)", Rpcalc.GETATTEN(27, 60, 0));
    }

    static void Buildup()
    {
        double[,] table = { { 0.0, 0.5, 1.0, 2.0 }, { 4.0, 3.0, 2.5, 2.0 },
                            { 2.0, 2.0, 1.8, 1.6 }, { 1.0, 1.5, 1.4, 1.3 } };
        var matrix = new double[4 * BuildupRow];
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                matrix[i * BuildupRow + j] = table[i, j];
            }
        }
        Double("GETBUILDUP(no table)", Rpcalc.GETBUILDUP(1.0, 1.0));
        Check(Rpcalc.GETBUILDUP(1.0, 1.0) == -14.0, "a fresh library has no buildup table");
        Int("LOAD_BUILDUPT(3x3)", Rpcalc.LOAD_BUILDUPT(matrix, 3, 3));
        Double("GETBUILDUP(1,2)", Rpcalc.GETBUILDUP(1.0, 2.0));
        Double("GETBUILDUP(1.5,2)", Rpcalc.GETBUILDUP(1.5, 2.0));
        Double("GETBUILDUP(1,0.5)", Rpcalc.GETBUILDUP(1.0, 0.5));
        Double("GETBUILDUP(1,5)", Rpcalc.GETBUILDUP(1.0, 5.0));
        double[] first = { 3.0, 1.0, 2.0, 3.0, 4.0 };
        double[] second = { 7.0, 0.5, 0.25, 0.125, 0.0625 };
        double[] third = { 0.0, 1.0, 1.0, 1.0, 1.0 };
        double[] fourth = { 0.0, 2.0, 2.0, 2.0, 2.0 };
        Int("LOAD_TAYLORS(slot 7)", Rpcalc.LOAD_TAYLORS(first, second, third, fourth));
    }

    static void Dose()
    {
        Double("GETDOSE(Co-60)", Rpcalc.GETDOSE(27, 60, 0));
        Double("GETSV(Co-60,1Ci)", Rpcalc.GETSV(27, 60, 0, 3.7e10));
        Double("GETMCNPWT(Co-60)", Rpcalc.GETMCNPWT(27, 60, 0));
    }

    static int RunDecay(string name, int z, int a, int state, double amountG, double tMinS,
                        double tMaxS, int points, int mode)
    {
        int count = Rpcalc.DECAY(DecayResult, z, a, state, amountG, tMinS, tMaxS, points, mode);
        Int(name, count);
        for (int j = 1; j <= count && j < DecayColumns; ++j)
        {
            Double(name + ".code[" + j + "]", DecayResult[j]);
        }
        for (int w = 1; w <= points && count > 0; ++w)
        {
            Double(name + ".time[" + w + "]", DecayResult[w * DecayColumns]);
            for (int j = 1; j <= count && j < DecayColumns; ++j)
            {
                Double(name + ".cell[" + w + "][" + j + "]", DecayResult[w * DecayColumns + j]);
            }
        }
        return count;
    }

    static void Decay()
    {
        Int("RESETMEM", Rpcalc.RESETMEM());
        int count = RunDecay("DECAY(Cs-137,activity)", 55, 137, 0, 1.0, 1.0, 1e9, 10, 2);
        Check(count == 3, "Cs-137 gives three nuclides");
        Lines("GETGAMMA(inventory)", Rpcalc.GETGAMMA, 0, 0, 0);
        Lines("GETPHOTONS(inventory)", Rpcalc.GETPHOTONS, 0, 0, 0);
        Int("DECAY(other settings)", Rpcalc.DECAY(DecayResult, 55, 137, 0, 1.0, 1.0, 1e9, 11, 2));
        Int("RESETMEM.after", Rpcalc.RESETMEM());
        RunDecay("DECAY(Sr-90,mass)", 38, 90, 0, 1e-3, 0.0, 3e9, 6, 1);
        Rpcalc.RESETMEM();
        RunDecay("DECAY(Co-60,dose rate)", 27, 60, 0, 1e-6, 1e3, 1e9, 5, 3);
        Rpcalc.RESETMEM();
        RunDecay("DECAY(Am-242m,ingestion)", 95, 242, 1, 1e-6, 1e3, 1e10, 4, 4);
        Rpcalc.RESETMEM();
        Int("DECAY(no such nuclide)", Rpcalc.DECAY(DecayResult, 1, 200, 0, 1.0, 1.0, 1e9, 10, 2));
        Rpcalc.RESETMEM();
    }

    static void OtherThread()
    {
        double halfLife = 0.0;
        int lines = 0;
        double firstEnergy = 0.0;
        var thread = new Thread(() =>
        {
            var energies = new double[1000];
            var intensities = new double[1000];
            halfLife = Rpcalc.HALFLIFE(27, 60, 0);
            lines = Rpcalc.GETGAMMA(energies, intensities, 27, 60, 0);
            firstEnergy = energies[1];
        });
        thread.Start();
        thread.Join();
        Double("thread.HALFLIFE(Co-60)", halfLife);
        Int("thread.GETGAMMA(Co-60)", lines);
        Double("thread.GETGAMMA(Co-60).energy[1]", firstEnergy);
        Check(halfLife == Rpcalc.HALFLIFE(27, 60, 0), "a thread gets the same half-life");
    }

    public static int Main()
    {
        Frame();
        Nuclides();
        LineLists();
        Coefficients();
        Shield();
        Buildup();
        Dose();
        Decay();
        OtherThread();
        Console.Write("end " + failures + " failures\n");
        return failures == 0 ? 0 : 1;
    }
}
