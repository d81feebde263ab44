// The body of a root bridge's Device object. Each placeholder is as wide as the values that may replace it.
Name (_HID, EisaId ("PNP0A08"))
Name (_CID, EisaId ("PNP0A03"))
Name (_UID, 0xAA)
Name (STAV, 0x0F)
Name (CPRB, 0xAA)  // decodes the legacy ports
Name (LVGA, 0xAA)  // decodes VGA
Name (BRB, 0xAAAA)
Name (BRL, 0xAAAA)
Name (IOB, 0xAAAA)
Name (IOL, 0xAAAAAAAA)
Name (MBB, 0xAAAAAAAA)
Name (MBL, 0xAAAAAAAA)
Name (MAB, 0xAAAAAAAAAAAAAAAA)
Name (MAM, 0xAAAAAAAAAAAAAAAA)
Name (MAL, 0xAAAAAAAAAAAAAAAA)

Method (_STA) { Return (STAV) }
Method (_BBN) { Return (BRB) }

Method (_CRS, 0, Serialized)
{
    Name (RES, ResourceTemplate ()
    {
        WordBusNumber (ResourceProducer, MinFixed, MaxFixed, , 0, 0, 0, 0, 1, , , BUS)
        WordIO (ResourceProducer, MinFixed, MaxFixed, , , 0, 0, 0, 0, 1, , , PRT)
        DWordMemory (ResourceProducer, , MinFixed, MaxFixed, NonCacheable, ReadWrite, 0, 0, 0, 0, 1, , , M32)
        QWordMemory (ResourceProducer, , MinFixed, MaxFixed, Prefetchable, ReadWrite, 0, 0, 0, 0, 1, , , M64)
    })
    CreateWordField (RES, BUS._MIN, BMIN)
    CreateWordField (RES, BUS._MAX, BMAX)
    CreateWordField (RES, BUS._LEN, BLEN)
    BMIN = BRB
    BMAX = BRB + BRL - 1
    BLEN = BRL
    CreateWordField (RES, PRT._MIN, IMIN)
    CreateWordField (RES, PRT._MAX, IMAX)
    CreateWordField (RES, PRT._LEN, ILEN)
    IMIN = IOB
    IMAX = IOB + IOL - 1
    ILEN = IOL
    CreateDWordField (RES, M32._MIN, LMIN)
    CreateDWordField (RES, M32._MAX, LMAX)
    CreateDWordField (RES, M32._LEN, LLEN)
    LMIN = MBB
    LMAX = MBB + MBL - 1
    LLEN = MBL
    CreateQWordField (RES, M64._MIN, HMIN)
    CreateQWordField (RES, M64._MAX, HMAX)
    CreateQWordField (RES, M64._LEN, HLEN)
    HMIN = MAB
    HMAX = MAM
    HLEN = MAL
    Return (RES)
}
